#include "platform/engine/physics/TriggerSweep.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// The sweep's two lists of entries.
constexpr std::size_t kOthers = 0;
constexpr std::size_t kTriggers = 1;

/// Moves an entry may make in the insertion sort, per entry, before a full sort is cheaper.
constexpr std::size_t kShiftsPerEntry = 8;

/// The axis along which entries are swept changes only when another one is this much better.
constexpr float kAxisHysteresis = 0.8f;

constexpr std::uint32_t kLayerBits = SweptBounds::kLayerBits;
constexpr std::uint32_t kTriggerBit = SweptBounds::kTriggerBit;
constexpr std::uint32_t kEnabledBit = SweptBounds::kEnabledBit;

using shape_tests::along;

} // namespace

void LayerMeeting::count(std::uint32_t layer, std::uint32_t contactLayers, bool in) {
    const std::uint64_t key = (std::uint64_t{layer} << 32) | contactLayers;
    if (in) {
        stale_ = uses_[key]++ == 0 || stale_;
    } else if (const auto it = uses_.find(key); --it->second == 0) {
        uses_.erase(it);
        stale_ = true;
    }
}

void LayerMeeting::update() {
    if (!stale_) {
        return;
    }
    meeting_.fill(0);
    for (const auto& [key, uses] : uses_) {
        const auto layer = static_cast<std::uint32_t>(key >> 32);
        const auto contacts = static_cast<std::uint32_t>(key);
        meeting_[layer] |= contacts;
        for (std::uint32_t other = 0; other < 32; ++other) {
            if ((contacts >> other & 1u) != 0) {
                meeting_[other] |= 1u << layer;
            }
        }
    }
    stale_ = false;
}

void LayerMeeting::clear() {
    uses_.clear();
    stale_ = true;
}

/// How much the boxes overlap along each axis of the sweep (its own, the next, the one after):
/// the sum of their widths and the range of their centres, gathered as the entries are refreshed.
struct TriggerSweep::Crowding {
    std::array<float, 3> width{};
    std::array<float, 3> low{INFINITY, INFINITY, INFINITY};
    std::array<float, 3> high{-INFINITY, -INFINITY, -INFINITY};

    void add(const Entry& e) {
        const float bounds[3][2] = {{e.lo, e.hi}, {e.lo1, e.hi1}, {e.lo2, e.hi2}};
        for (std::size_t k = 0; k < 3; ++k) {
            width[k] += bounds[k][1] - bounds[k][0];
            const float centre = bounds[k][0] + bounds[k][1];
            low[k] = std::min(low[k], centre);
            high[k] = std::max(high[k], centre);
        }
    }
    /// The widths over the spread of the centres; infinite when they do not spread.
    float along(std::size_t k) const {
        const float spread = (high[k] - low[k]) * 0.5f;
        return spread > 0 ? width[k] / spread : INFINITY;
    }
};

void TriggerSweep::reserve(std::size_t count) {
    for (std::vector<Entry>& entries : entries_) {
        entries.reserve(count);
    }
    joining_.reserve(count);
    swept_.reserve(count);
}

void TriggerSweep::join(std::uint32_t slot) {
    if (slot >= swept_.size()) {
        swept_.resize(slot + 1, false);
    }
    if (!swept_[slot]) {
        swept_[slot] = true;
        joining_.push_back(slot);
    }
}

void TriggerSweep::clear() {
    std::fill(swept_.begin(), swept_.end(), false);
    for (std::vector<Entry>& entries : entries_) {
        entries.clear();
    }
    joining_.clear();
}

void TriggerSweep::fillEntry(Entry& entry, const SweptBounds& bounds) const {
    const Vector3 lo = bounds.lo;
    const Vector3 hi = bounds.hi;
    const int next = (axis_ + 1) % 3;
    const int last = (axis_ + 2) % 3;
    entry.lo = along(lo, axis_);
    entry.hi = along(hi, axis_);
    entry.lo1 = along(lo, next);
    entry.hi1 = along(hi, next);
    entry.lo2 = along(lo, last);
    entry.hi2 = along(hi, last);
    entry.bits = bounds.bits;
    if (!(entry.lo <= entry.hi && entry.lo1 <= entry.hi1 && entry.lo2 <= entry.hi2)) {
        // A pose or size that is not a number: nothing overlaps it, and the order stays sound.
        entry.lo = entry.hi = entry.lo1 = entry.hi1 = entry.lo2 = entry.hi2 = INFINITY;
    }
}

std::array<std::size_t, 2> TriggerSweep::refreshEntries(const std::vector<SweptBounds>& bounds,
                                                        Crowding& crowding) {
    // Entries of colliders that left go, those that became or stopped being triggers move to
    // the other list as newcomers, and the others take their colliders' bounds.
    std::array<std::size_t, 2> kept{};
    for (std::size_t list = 0; list < 2; ++list) {
        std::vector<Entry>& entries = entries_[list];
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::uint32_t index = entries[i].slot;
            const std::uint32_t bits = bounds[index].bits;
            if ((bits & kEnabledBit) == 0) {
                swept_[index] = false;
            } else if (((bits & kTriggerBit) != 0) != (list == kTriggers)) {
                joining_.push_back(index);
            } else {
                entries[kept[list]] = entries[i];
                fillEntry(entries[kept[list]], bounds[index]);
                crowding.add(entries[kept[list]++]);
            }
        }
        entries.resize(kept[list]);
    }
    for (const std::uint32_t index : joining_) {
        const std::uint32_t bits = bounds[index].bits;
        if ((bits & kEnabledBit) == 0) {
            swept_[index] = false;
            continue;
        }
        Entry& entry = entries_[(bits & kTriggerBit) != 0 ? kTriggers : kOthers].emplace_back();
        entry.slot = index;
        fillEntry(entry, bounds[index]);
        crowding.add(entry);
    }
    joining_.clear();
    return kept;
}

void TriggerSweep::sortEntries(std::array<std::size_t, 2> sorted, const Crowding& crowding,
                               const std::vector<SweptBounds>& bounds) {
    const auto byLow = [](const Entry& a, const Entry& b) { return a.lo < b.lo; };
    // Sweep along the axis on which the boxes overlap least. Judged on the entries as they are
    // in the sweep now; a change of axis sorts everything anew.
    std::size_t best = 0;
    for (std::size_t k = 1; k < 3; ++k) {
        if (crowding.along(k) < crowding.along(best)) {
            best = k;
        }
    }
    if (best != 0 && crowding.along(best) < kAxisHysteresis * crowding.along(0)) {
        axis_ = (axis_ + static_cast<int>(best)) % 3;
        for (std::vector<Entry>& entries : entries_) {
            for (Entry& e : entries) {
                fillEntry(e, bounds[e.slot]);
            }
            std::sort(entries.begin(), entries.end(), byLow);
        }
        return;
    }
    for (std::size_t list = 0; list < 2; ++list) {
        // Last gather's order, repaired: bounds that moved a little move a few places.
        std::vector<Entry>& entries = entries_[list];
        const auto kept = entries.begin() + static_cast<std::ptrdiff_t>(sorted[list]);
        std::size_t budget = kShiftsPerEntry * entries.size();
        for (auto it = entries.begin(); it != kept; ++it) {
            const Entry moving = *it;
            auto at = it;
            while (at != entries.begin() && moving.lo < (at - 1)->lo && budget > 0) {
                *at = *(at - 1);
                --at;
                --budget;
            }
            *at = moving;
            if (budget == 0) {
                std::sort(entries.begin(), kept, byLow);
                break;
            }
        }
        if (kept != entries.end()) {
            std::sort(kept, entries.end(), byLow);
            std::inplace_merge(entries.begin(), kept, entries.end(), byLow);
        }
    }
}

void TriggerSweep::gather(const std::vector<SweptBounds>& bounds,
                          const std::vector<PlacedShape>& shapes, const LayerMeeting& layers,
                          std::vector<PairKey>& touching) {
    Crowding crowding;
    const auto sorted = refreshEntries(bounds, crowding);
    sortEntries(sorted, crowding, bounds);

    touching.clear();
    // One walk of both lists in the order of their low ends, a trigger first on a tie: the
    // first of a pair to start meets the other while scanning on, so each pair is met once, and
    // a collider that is not a trigger scans the triggers only. Once the triggers are done, the
    // colliders left start after every trigger and have met them all.
    const std::vector<Entry>& triggers = entries_[kTriggers];
    const std::vector<Entry>& others = entries_[kOthers];
    std::size_t t = 0;
    std::size_t o = 0;
    while (t < triggers.size()) {
        const bool trigger = o == others.size() || triggers[t].lo <= others[o].lo;
        const Entry& a = trigger ? triggers[t++] : others[o++];
        for (std::size_t list = 0; list < (trigger ? 2 : 1); ++list) {
            const std::vector<Entry>& entries = list == 0 ? triggers : others;
            for (std::size_t k = list == 0 ? t : o; k < entries.size() && entries[k].lo < a.hi;
                 ++k) {
                const Entry& b = entries[k];
                const std::uint32_t layerA = a.bits & kLayerBits;
                const std::uint32_t layerB = b.bits & kLayerBits;
                if (b.lo1 >= a.hi1 || a.lo1 >= b.hi1 || b.lo2 >= a.hi2 || a.lo2 >= b.hi2 ||
                    (layers.at(layerA) >> layerB & 1u) == 0) {
                    continue;
                }
                // The layers meet, but maybe for other triggers than these two.
                const bool aReports = (a.bits & kTriggerBit) != 0 &&
                                      (bounds[a.slot].contactLayers >> layerB & 1u) != 0;
                const bool bReports = (b.bits & kTriggerBit) != 0 &&
                                      (bounds[b.slot].contactLayers >> layerA & 1u) != 0;
                const void* owner = bounds[a.slot].owner;
                if ((!aReports && !bReports) ||
                    (owner != nullptr && owner == bounds[b.slot].owner) ||
                    !overlap(shapes[a.slot], shapes[b.slot])) {
                    continue;
                }
                if (aReports) {
                    touching.push_back(pairKey(a.slot, b.slot));
                }
                if (bReports) {
                    touching.push_back(pairKey(b.slot, a.slot));
                }
            }
        }
    }
}

} // namespace engine
