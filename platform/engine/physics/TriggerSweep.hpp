#pragma once

#include "platform/engine/physics/Shapes.hpp"
#include "platform/engine/physics/TriggerPairs.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace engine {

/// A collider's bounding box in world space and its bits: all that the sweep's entries are
/// refreshed from, kept apart from the rest of a collider so that the refresh reads half a cache
/// line per collider.
struct SweptBounds {
    /// In `bits`: the layer is the low five, then whether it is a trigger, then whether it is
    /// enabled.
    static constexpr std::uint32_t kLayerBits = 31;
    static constexpr std::uint32_t kTriggerBit = 1u << 5;
    static constexpr std::uint32_t kEnabledBit = 1u << 6;

    Vector3 lo;
    Vector3 hi;
    std::uint32_t bits = 0;
    std::uint32_t contactLayers = 0;
    /// Colliders of one owner (not null) never meet.
    const void* owner = nullptr;
};

/// Which layers' colliders are tested against each other: two layers meet when an enabled
/// trigger on one of them has the other in its contact layers. Counts the triggers of each
/// (layer, contact layers); the table is worked out again by `update` after a count came or
/// went, and costs nothing otherwise.
class LayerMeeting {
public:
    /// Counts a trigger's layer (0..31) and contact layers in (or out, `in` false).
    void count(std::uint32_t layer, std::uint32_t contactLayers, bool in);
    void update();
    /// Bit b of `at(a)`: layers a and b meet (as of the last `update`).
    std::uint32_t at(std::uint32_t layer) const { return meeting_[layer]; }
    /// Forgets every trigger.
    void clear();

private:
    std::array<std::uint32_t, 32> meeting_{};
    /// How many enabled triggers have each layer (high half) and contact layers (low half).
    std::map<std::uint64_t, std::uint32_t> uses_;
    bool stale_ = false;
};

/// The sort-and-sweep of the trigger volumes: finds the pairs of a trigger and a collider on its
/// contact layers whose bounding boxes overlap, then tests their exact shapes. Colliders are known
/// by slot index; their bounds and placed shapes are the owner's, by slot.
///
/// A gather costs in proportion to the number of enabled colliders and of the pairs with a
/// trigger whose bounds overlap: the bounds stay sorted along one axis between gathers, so
/// colliders that move a little cost little, scenery that is not a trigger costs little however
/// it crowds (it is never swept against itself), and many colliders joining between two gathers
/// (a scene's at once) cost one sort of the newcomers. The axis is the one along which the boxes
/// overlap least, changed only when another is clearly better.
class TriggerSweep {
public:
    void reserve(std::size_t count);
    /// The slot takes part from the next gather on, as long as its bounds say it is enabled;
    /// joining again before that is joining once. A slot whose bounds stop saying enabled leaves
    /// at the next gather.
    void join(std::uint32_t slot);
    /// Forgets every slot.
    void clear();

    /// Puts into `touching` (emptied first) each pair of an enabled trigger and an enabled collider
    /// on its contact layers whose shapes overlap, once per trigger that reports it (two triggers
    /// may report each other).
    void gather(const std::vector<SweptBounds>& bounds, const std::vector<PlacedShape>& shapes,
                const LayerMeeting& layers, std::vector<PairKey>& touching);

private:
    /// A collider's bounding box in the sweep.
    struct Entry {
        float lo = 0, hi = 0;   ///< along the sweep axis
        float lo1 = 0, hi1 = 0; ///< along the next axis
        float lo2 = 0, hi2 = 0; ///< along the one after
        std::uint32_t slot = 0;
        std::uint32_t bits = 0;
    };
    struct Crowding;

    /// Brings the entries up to date, newcomers at the end of their lists, and measures how
    /// they crowd; returns how many of each list are not new.
    std::array<std::size_t, 2> refreshEntries(const std::vector<SweptBounds>& bounds,
                                              Crowding& crowding);
    void fillEntry(Entry& entry, const SweptBounds& bounds) const;
    /// Sorts the entries, of which the first `sorted` of each list were in order at the last
    /// gather.
    void sortEntries(std::array<std::size_t, 2> sorted, const Crowding& crowding,
                     const std::vector<SweptBounds>& bounds);

    /// The enabled colliders' bounds, the others' and the triggers' apart (so that two colliders
    /// that are not triggers are never even swept together), each sorted by their low end along
    /// `axis_`.
    std::array<std::vector<Entry>, 2> entries_;
    int axis_ = 0;
    /// Slots joined since the last gather that have no entry yet.
    std::vector<std::uint32_t> joining_;
    /// By slot: has an entry, or is about to get one.
    std::vector<bool> swept_;
};

} // namespace engine
