#include "platform/engine/physics/TriggerPairs.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace engine {

namespace {

/// A trigger with more pairs than this has them sorted by `std::sort`, not by insertion.
constexpr std::ptrdiff_t kInsertionSortPairs = 16;

} // namespace

void TriggerPairs::drainExits(const std::vector<std::uint32_t>& leaving, std::size_t slots,
                              const EventOf& eventOf, std::vector<TriggerEvent>& out) {
    if (!pairsIndexed_) {
        indexTouched(slots);
    }
    // Only slots that existed when the index was made have pairs in it.
    const std::size_t indexed = firstPair_.empty() ? 0 : firstPair_.size() - 1;
    drainScratch_.clear();
    for (const std::uint32_t index : leaving) {
        if (index < indexed) {
            for (std::uint32_t k = firstPair_[index]; k < firstPair_[index + 1]; ++k) {
                if (!drained_[pairsOf_[k]]) {
                    drainScratch_.push_back(pairsOf_[k]);
                }
            }
        }
    }
    if (leaving.size() > 1) {
        // Two leaving colliders may share a pair; and the exits go out in the pairs' order.
        std::sort(drainScratch_.begin(), drainScratch_.end());
        drainScratch_.erase(std::unique(drainScratch_.begin(), drainScratch_.end()),
                            drainScratch_.end());
    }
    for (const std::uint32_t pair : drainScratch_) {
        drained_[pair] = true;
        out.push_back(eventOf(TriggerPhase::Exit, touched_[pair]));
    }
    anyDrained_ = anyDrained_ || !drainScratch_.empty();
}

void TriggerPairs::touchAsBefore() {
    touching_.clear();
    for (std::size_t i = 0; i < touched_.size(); ++i) {
        if (!anyDrained_ || !drained_[i]) {
            touching_.push_back(touched_[i]);
        }
    }
}

void TriggerPairs::finishStep(std::vector<TriggerEvent>& removalExits, std::size_t slots,
                              const EventOf& eventOf, std::vector<TriggerEvent>& out) {
    if (anyDrained_) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < touched_.size(); ++i) {
            if (!drained_[i]) {
                touched_[kept++] = touched_[i];
            }
        }
        touched_.resize(kept);
        anyDrained_ = false;
    }
    sortTouching(slots);

    const auto append = [&](TriggerPhase phase) {
        for (const PairKey key : scratch_) {
            out.push_back(eventOf(phase, key));
        }
        scratch_.clear();
    };
    // A pair that left and came back since the last step hears its exit before its new enter.
    const auto back = std::stable_partition(
        removalExits.begin(), removalExits.end(), [this](const TriggerEvent& e) {
            return std::binary_search(touching_.begin(), touching_.end(),
                                      pairKey(e.trigger.index, e.other.index));
        });
    out.insert(out.end(), removalExits.begin(), back);
    std::set_difference(touching_.begin(), touching_.end(), touched_.begin(), touched_.end(),
                        std::back_inserter(scratch_));
    append(TriggerPhase::Enter);
    std::set_intersection(touching_.begin(), touching_.end(), touched_.begin(), touched_.end(),
                          std::back_inserter(scratch_));
    append(TriggerPhase::Stay);
    out.insert(out.end(), back, removalExits.end());
    std::set_difference(touched_.begin(), touched_.end(), touching_.begin(), touching_.end(),
                        std::back_inserter(scratch_));
    append(TriggerPhase::Exit);
    std::swap(touched_, touching_);
    pairsIndexed_ = false;
}

void TriggerPairs::clear() {
    touched_.clear();
    drained_.clear();
    anyDrained_ = false;
    firstPair_.clear();
    pairsOf_.clear();
    pairsIndexed_ = false;
}

void TriggerPairs::sortTouching(std::size_t slots) {
    // A counting sort by trigger, then each trigger's pairs (a few, as a rule) by the other.
    pairCounts_.assign(slots + 1, 0);
    for (const PairKey key : touching_) {
        ++pairCounts_[triggerOf(key) + 1];
    }
    for (std::size_t s = 1; s < pairCounts_.size(); ++s) {
        pairCounts_[s] += pairCounts_[s - 1];
    }
    scratch_.resize(touching_.size());
    for (const PairKey key : touching_) {
        scratch_[pairCounts_[triggerOf(key)]++] = key;
    }
    // Each count is now the end of its trigger's pairs.
    auto begin = scratch_.begin();
    for (const std::uint32_t end : pairCounts_) {
        const auto stop = scratch_.begin() + end;
        if (stop - begin > kInsertionSortPairs) {
            std::sort(begin, stop);
        } else {
            for (auto it = begin; it != stop; ++it) {
                const PairKey key = *it;
                auto at = it;
                for (; at != begin && key < *(at - 1); --at) {
                    *at = *(at - 1);
                }
                *at = key;
            }
        }
        begin = stop;
    }
    std::swap(touching_, scratch_);
    scratch_.clear();
}

void TriggerPairs::indexTouched(std::size_t slots) {
    // A counting sort of the pairs by slot, both sides.
    firstPair_.assign(slots + 1, 0);
    for (const PairKey key : touched_) {
        ++firstPair_[triggerOf(key) + 1];
        ++firstPair_[otherOf(key) + 1];
    }
    for (std::size_t s = 1; s < firstPair_.size(); ++s) {
        firstPair_[s] += firstPair_[s - 1];
    }
    pairsOf_.resize(touched_.size() * 2);
    for (std::uint32_t pair = 0; pair < touched_.size(); ++pair) {
        pairsOf_[firstPair_[triggerOf(touched_[pair])]++] = pair;
        pairsOf_[firstPair_[otherOf(touched_[pair])]++] = pair;
    }
    // Each start has moved to the next slot's start.
    for (std::size_t s = firstPair_.size() - 1; s > 0; --s) {
        firstPair_[s] = firstPair_[s - 1];
    }
    firstPair_[0] = 0;
    drained_.assign(touched_.size(), false);
    pairsIndexed_ = true;
}

} // namespace engine
