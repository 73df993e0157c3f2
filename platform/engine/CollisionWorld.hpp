#pragma once

#include "platform/engine/LayerMask.hpp"
#include "platform/engine/Math.hpp"

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace engine {

/// Names one collider of a CollisionWorld. Ids of removed colliders are stale: they never name a
/// later collider, even one that reuses the slot. A default id names nothing.
struct ColliderId {
    std::uint32_t index = 0;
    /// 0 never names a collider.
    std::uint32_t generation = 0;

    constexpr auto operator<=>(const ColliderId&) const = default;
};

/// A box in the collider's local space: `size` is the full extent along each local axis.
struct BoxShape {
    Vector3 centre;
    Vector3 size{1, 1, 1};
};

/// A sphere in the collider's local space.
struct SphereShape {
    Vector3 centre;
    float radius = 0.5f;
};

/// The shape of a collider, before its object's scale. Sizes and radii are not negative.
using ColliderShape = std::variant<BoxShape, SphereShape>;

enum class TriggerPhase { Enter, Stay, Exit };

/// One trigger contact of a step: `other` touches (or stopped touching) the volume `trigger`.
/// The user data are the colliders' values when the event was gathered; for a removed collider,
/// its value at removal. This layer never reads through them.
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    ColliderId trigger;
    ColliderId other;
    void* triggerUserData = nullptr;
    void* otherUserData = nullptr;

    bool operator==(const TriggerEvent&) const = default;
};

/// Trigger volumes. Colliders are boxes and spheres with a pose, each on a layer; a trigger reports
/// which colliders on its contact layers overlap its exact shape (a contact of negative distance,
/// not an overlap of bounding boxes). Pairs of two non-trigger colliders are never tested, nor
/// pairs of two layers that no enabled trigger's contact layers name together (a trigger on one
/// of them whose contact layers hold the other): the table of the layers that meet is worked out
/// again at the step after a trigger's layer or contact layers change, or a trigger comes or
/// goes, and costs nothing otherwise. There is no dynamics: colliders are where their owner puts
/// them.
///
/// A step costs in proportion to the number of enabled colliders and of the pairs with a
/// trigger whose bounds overlap: the bounds stay sorted along one axis between steps (a
/// sort-and-sweep), so colliders that move a little cost little, scenery that is not a trigger
/// costs little however it crowds, and adding many colliders between two steps (a scene's at
/// once) costs one sort of the newcomers.
///
/// Events are only gathered by `step` and `drainRemovalExits`, so the owner may change the world
/// freely while dispatching them.
///
/// For every pair of a trigger T and another collider C on one of T's contact layers (C may be a
/// trigger too; two triggers report to each other both ways, each as its contact layers say):
///  - Enter in the first step in which they overlap,
///  - Stay in every later step in which they still overlap (not in the step of the Enter),
///  - Exit in the first step in which they no longer overlap, or when one of them leaves (below).
/// Each step appends, in this order: the Exits of pairs that left since the last step and touch
/// again (re-enabled colliders), its Enters, its Stays, the other Exits of colliders that left
/// since the last step, then the step's own Exits; each group sorted by (trigger, other). The
/// Exits come last so that, of a trigger's calls in one step, an Exit is the last it hears: a
/// volume that one collider leaves while another stays hears the leave after the stay.
///
/// A collider leaves the world when it is removed or disabled. It then gets exactly one Exit from
/// each pair it was in (whichever side it was on), reported by the next `step` or at once by
/// `drainRemovalExits`, and no events afterwards until it is enabled again (then it enters anew,
/// even if it was re-enabled before the next step).
class CollisionWorld {
public:
    CollisionWorld();
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    /// Adds an enabled collider. Its shape is scaled by `scale` (a sphere by the largest scale
    /// component, in absolute value), then rotated (a unit quaternion) and moved, centre offset
    /// included. `userData` is the owner's value, kept as is. A trigger reports the colliders
    /// on `contactLayers` only.
    ColliderId add(const ColliderShape& shape, Vector3 position, Quaternion rotation, Vector3 scale,
                   bool isTrigger, void* userData = nullptr, int layer = 0,
                   LayerMask contactLayers = LayerMask::every());
    /// Makes room for `count` colliders in all, so that adding them reallocates nothing.
    void reserve(std::size_t count);
    /// Removes the collider; its exits follow (see the class). False when `id` is stale.
    bool remove(ColliderId id);
    /// Removes every collider at once, without any Exit: for an owner that drops all the
    /// colliders' objects together. Every id given out so far becomes stale.
    void clear();
    /// True while `id` names a collider of this world (enabled or not).
    bool contains(ColliderId id) const;

    /// These change the collider from the next step on. False, and nothing changes, when `id` is
    /// stale. A pair that ends because of the change reports its Exit in the next step. Setting
    /// the pose a collider has already costs next to nothing; a new position alone does not
    /// turn the shape anew.
    bool setTransform(ColliderId id, Vector3 position, Quaternion rotation, Vector3 scale);
    bool setShape(ColliderId id, const ColliderShape& shape);
    bool setTrigger(ColliderId id, bool isTrigger);
    /// Layer 0..31 (others count as their low five bits).
    bool setLayer(ColliderId id, int layer);
    /// The layers whose colliders a trigger reports; a pair that stops counting reports its Exit
    /// in the next step.
    bool setContactLayers(ColliderId id, LayerMask layers);
    /// Disabling takes the collider out of the world (it leaves, see the class) but keeps its id,
    /// shape, pose and user data.
    bool setEnabled(ColliderId id, bool enabled);
    bool setUserData(ColliderId id, void* userData);
    /// Colliders of one owner (not null) never touch each other: a car's volume does not meet
    /// its own body. None by default; false when `id` is stale.
    bool setOwner(ColliderId id, const void* owner);

    /// The owner's value; null when `id` is stale.
    void* userData(ColliderId id) const;
    /// Number of colliders, enabled or not.
    std::size_t size() const;

    /// Detects the overlaps of the enabled colliders and appends this step's events to `out`
    /// (see the class for their order).
    void step(std::vector<TriggerEvent>& out);
    /// Appends now the Exits of the colliders that left since the last step, so that `step`
    /// does not report them again. Costs in proportion to the pairs of those colliders.
    void drainRemovalExits(std::vector<TriggerEvent>& out);

private:
    struct Slot;
    struct Bounds;
    struct Volume;
    struct Entry;
    struct Crowding;
    /// A touching pair: trigger index in the high half, other index in the low half. Sorting the
    /// keys sorts the pairs by (trigger, other).
    using PairKey = std::uint64_t;

    Slot* find(ColliderId id);
    const Slot* find(ColliderId id) const;
    /// Works out the collider's shape in world space from its pose and shape.
    void place(std::uint32_t index);
    void updateBounds(std::uint32_t index);
    void updateBits(std::uint32_t index);
    void join(std::uint32_t index);
    void markLeaving(std::uint32_t index);
    /// Counts an enabled trigger's layer and contact layers in or out of those that make the
    /// layers meet; nothing for another collider.
    void countContacts(const Slot& slot, bool in);
    /// Applies `change` to the collider's slot (false when `id` is stale), keeping its bits and
    /// the contact layers' count in step.
    template <class Change> bool changeBits(ColliderId id, Change change);
    void updateMeeting();
    /// Brings the entries up to date, newcomers at the end of their lists, and measures how
    /// they crowd; returns how many of each list are not new.
    std::array<std::size_t, 2> refreshEntries(Crowding& crowding);
    void fillEntry(Entry& entry) const;
    /// Sorts the entries, of which the first `sorted` of each list were in order at the last
    /// step.
    void sortEntries(std::array<std::size_t, 2> sorted, const Crowding& crowding);
    void gatherTouchingPairs();
    void sortTouchingPairs();
    void indexTouchedPairs();
    TriggerEvent event(TriggerPhase phase, PairKey key) const;

    std::vector<Slot> slots_;
    /// The world-space shapes, by slot index: what the exact tests read.
    std::vector<Volume> volumes_;
    std::vector<Bounds> bounds_;
    /// The enabled colliders' bounds, the others' and the triggers' apart (so that two colliders
    /// that are not triggers are never even swept together), each sorted by their low end along
    /// `axis_`.
    std::array<std::vector<Entry>, 2> entries_;
    int axis_ = 0;
    /// Slots enabled since the last step that have no entry yet.
    std::vector<std::uint32_t> joining_;
    /// Bit b of `meeting_[a]`: colliders on layers a and b are tested against each other.
    std::array<std::uint32_t, 32> meeting_{};
    /// How many enabled triggers have each layer (high half) and contact layers (low half).
    std::map<std::uint64_t, std::uint32_t> contactUses_;
    bool meetingStale_ = false;

    std::vector<std::uint32_t> freeSlots_;
    /// Slots that left since the last step; removed ones are reused only once their exits are out.
    std::vector<std::uint32_t> leaving_;
    /// Pairs touching at the last step, sorted; `touching_` is this step's, swapped in after.
    std::vector<PairKey> touched_;
    std::vector<PairKey> touching_;
    std::vector<PairKey> scratch_;
    std::vector<std::uint32_t> pairCounts_;
    /// Which of `touched_` had their Exit drained already.
    std::vector<bool> drained_;
    bool anyDrained_ = false;
    /// The indices into `touched_` of each slot's pairs, either side: those of slot s are
    /// `pairsOf_[firstPair_[s]]` up to `pairsOf_[firstPair_[s + 1]]`, in increasing order. Made
    /// by the first drain after a step, so that a step nothing leaves after costs no index.
    std::vector<std::uint32_t> firstPair_;
    std::vector<std::uint32_t> pairsOf_;
    bool pairsIndexed_ = false;
    std::vector<std::uint32_t> drainScratch_;
    /// The removal exits of a step, held back until its enters and stays are out.
    std::vector<TriggerEvent> removalExits_;
    std::size_t live_ = 0;
};

} // namespace engine
