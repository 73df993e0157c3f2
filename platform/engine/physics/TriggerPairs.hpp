#pragma once

#include "platform/engine/physics/TriggerEvent.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

/// A touching pair of a trigger and another collider, by their slot indices: the trigger in the
/// high half, the other in the low half, so that sorting keys sorts pairs by (trigger, other).
using PairKey = std::uint64_t;

constexpr PairKey pairKey(std::uint32_t trigger, std::uint32_t other) {
    return (std::uint64_t{trigger} << 32) | other;
}
constexpr std::uint32_t triggerOf(PairKey key) {
    return static_cast<std::uint32_t>(key >> 32);
}
constexpr std::uint32_t otherOf(PairKey key) {
    return static_cast<std::uint32_t>(key);
}

/// The pair bookkeeping of the trigger volumes: which pairs touched at the last step, and from
/// those and this step's touching pairs, the step's enters, stays and exits in the order the
/// CollisionWorld promises (see there). Colliders are known by slot index only; the owner names
/// them in the events (`EventOf`) and says how many slots there are.
///
/// A step costs in proportion to the touching pairs. The exits of colliders that leave between
/// steps are found through an index of the pairs by slot, made by the first drain after a step
/// only, so a step that nothing leaves after costs no index.
class TriggerPairs {
public:
    /// Makes the event of one pair for the owner: its colliders' ids and user data.
    using EventOf = std::function<TriggerEvent(TriggerPhase, PairKey)>;

    /// Where the sweep puts this step's touching pairs, each once, in any order.
    std::vector<PairKey>& touching() { return touching_; }
    /// This step's touching pairs are the last step's (none drained since).
    void touchAsBefore();

    /// Appends the Exits of the pairs of the slots in `leaving` that touched at the last step and
    /// were not drained yet, in the pairs' order, each pair once though both its colliders leave.
    /// `slots` is the number of slots.
    void drainExits(const std::vector<std::uint32_t>& leaving, std::size_t slots,
                    const EventOf& eventOf, std::vector<TriggerEvent>& out);

    /// Ends a step whose touching pairs are in `touching()`: appends the step's events to `out`
    /// in order. `removalExits` are the exits drained at the step's start (sorted by pair); of
    /// them, those of pairs that touch again come first, the others after the stays (they are
    /// reordered so). This step's pairs become the last step's.
    void finishStep(std::vector<TriggerEvent>& removalExits, std::size_t slots,
                    const EventOf& eventOf, std::vector<TriggerEvent>& out);

    /// Forgets every pair, without any event.
    void clear();

private:
    void sortTouching(std::size_t slots);
    void indexTouched(std::size_t slots);

    /// Pairs touching at the last step, sorted; `touching_` is this step's, swapped in after.
    std::vector<PairKey> touched_;
    std::vector<PairKey> touching_;
    std::vector<PairKey> scratch_;
    std::vector<std::uint32_t> pairCounts_;
    /// Which of `touched_` had their Exit drained already.
    std::vector<bool> drained_;
    bool anyDrained_ = false;
    /// The indices into `touched_` of each slot's pairs, either side: those of slot s are
    /// `pairsOf_[firstPair_[s]]` up to `pairsOf_[firstPair_[s + 1]]`, in increasing order.
    std::vector<std::uint32_t> firstPair_;
    std::vector<std::uint32_t> pairsOf_;
    bool pairsIndexed_ = false;
    std::vector<std::uint32_t> drainScratch_;
};

} // namespace engine
