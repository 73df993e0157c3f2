#include "platform/engine/CollisionWorld.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <utility>

namespace engine {

namespace {

/// In a collider's bits: the layer is the low five, then whether it is a trigger, then whether
/// it is enabled.
constexpr std::uint32_t kLayerBits = 31;
constexpr std::uint32_t kTriggerBit = 1u << 5;
constexpr std::uint32_t kEnabledBit = 1u << 6;

/// The sweep's two lists of entries.
constexpr std::size_t kOthers = 0;
constexpr std::size_t kTriggers = 1;

/// A trigger with more pairs than this has them sorted by `std::sort`, not by insertion.
constexpr std::ptrdiff_t kInsertionSortPairs = 16;

/// How much wider the cross-product axes of two boxes are judged: two nearly parallel edges make
/// an axis of almost no length, which must not separate boxes that overlap.
constexpr float kEdgeSlack = 1e-5f;

/// Moves an entry may make in the insertion sort, per entry, before a full sort is cheaper.
constexpr std::size_t kShiftsPerEntry = 8;

/// The axis along which entries are swept changes only when another one is this much better.
constexpr float kAxisHysteresis = 0.8f;

Vector3 absolute(Vector3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

float along(Vector3 v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

Vector3 centreOf(const ColliderShape& shape) {
    return std::visit([](const auto& s) { return s.centre; }, shape);
}

constexpr std::uint32_t triggerOf(std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32);
}
constexpr std::uint32_t otherOf(std::uint64_t key) {
    return static_cast<std::uint32_t>(key);
}
constexpr std::uint64_t pairKey(std::uint32_t trigger, std::uint32_t other) {
    return (std::uint64_t{trigger} << 32) | other;
}

} // namespace

/// A collider's shape in world space, as the exact tests read it.
struct CollisionWorld::Volume {
    Vector3 centre;
    /// Half extents of the bounding box, and the centre's offset from the position: they stay
    /// while only the position changes.
    Vector3 reach;
    Vector3 offset;
    Vector3 half; ///< a box's half extents along its axes
    std::array<Vector3, 3> axes{Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}};
    float radius = 0; ///< a sphere's
    bool sphere = false;
};

/// What is read of a collider at every step comes first, then its pose, then its shape.
struct CollisionWorld::Slot {
    void* userData = nullptr;
    std::uint32_t generation = 0;
    std::uint8_t layer = 0;
    bool live = false;
    bool enabled = false;
    bool trigger = false;
    bool leaving = false;
    /// Has an entry in the sweep, or is about to get one.
    bool swept = false;
    LayerMask contactLayers;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    ColliderShape shape;
};

/// A collider's bounding box in world space and its bits: all that the sweep's entries are
/// refreshed from, kept apart so that the refresh reads half a cache line per collider.
struct CollisionWorld::Bounds {
    Vector3 lo;
    Vector3 hi;
    std::uint32_t bits = 0;
    std::uint32_t contactLayers = 0;
    const void* owner = nullptr;
};

/// A collider's bounding box in the sweep.
struct CollisionWorld::Entry {
    float lo = 0, hi = 0;   ///< along the sweep axis
    float lo1 = 0, hi1 = 0; ///< along the next axis
    float lo2 = 0, hi2 = 0; ///< along the one after
    std::uint32_t slot = 0;
    std::uint32_t bits = 0;
};

/// How much the boxes overlap along each axis of the sweep (its own, the next, the one after):
/// the sum of their widths and the range of their centres, gathered as the entries are refreshed.
struct CollisionWorld::Crowding {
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

namespace {

template <class Volume> bool spheresOverlap(const Volume& a, const Volume& b) {
    const Vector3 d = a.centre - b.centre;
    const float reach = a.radius + b.radius;
    return dot(d, d) < reach * reach;
}

template <class Volume> bool boxTouchesSphere(const Volume& box, const Volume& sphere) {
    const Vector3 d = sphere.centre - box.centre;
    float outside = 0; // squared distance from the box to the sphere's centre
    for (int k = 0; k < 3; ++k) {
        const float beyond = std::abs(dot(d, box.axes[k])) - along(box.half, k);
        if (beyond > 0) {
            outside += beyond * beyond;
        }
    }
    return outside < sphere.radius * sphere.radius;
}

/// The separating axis test of two oriented boxes: they overlap unless one of the fifteen axes
/// (each box's three faces, and the cross products of their edges) separates them.
template <class Volume> bool boxesOverlap(const Volume& a, const Volume& b) {
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]);
        }
    }
    const Vector3 d = b.centre - a.centre;
    const float t[3] = {dot(d, a.axes[0]), dot(d, a.axes[1]), dot(d, a.axes[2])};
    const float ha[3] = {a.half.x, a.half.y, a.half.z};
    const float hb[3] = {b.half.x, b.half.y, b.half.z};
    for (int i = 0; i < 3; ++i) {
        const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::abs(t[i]) >= ha[i] + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >= ra + hb[j]) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            absR[i][j] += kEdgeSlack;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >= ra + rb) {
                return false;
            }
        }
    }
    return true;
}

template <class Volume> bool overlap(const Volume& a, const Volume& b) {
    if (a.sphere) {
        return b.sphere ? spheresOverlap(a, b) : boxTouchesSphere(b, a);
    }
    return b.sphere ? boxTouchesSphere(a, b) : boxesOverlap(a, b);
}

} // namespace

CollisionWorld::CollisionWorld() = default;
CollisionWorld::~CollisionWorld() = default;

ColliderId CollisionWorld::add(const ColliderShape& shape, Vector3 position, Quaternion rotation,
                               Vector3 scale, bool isTrigger, void* userData, int layer,
                               LayerMask contactLayers) {
    std::uint32_t index = 0;
    if (freeSlots_.empty()) {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        volumes_.emplace_back();
        bounds_.emplace_back();
    } else {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    }
    Slot& slot = slots_[index];
    ++slot.generation;
    slot.shape = shape;
    slot.position = position;
    slot.rotation = rotation;
    slot.scale = scale;
    slot.userData = userData;
    slot.layer = static_cast<std::uint8_t>(static_cast<std::uint32_t>(layer) & kLayerBits);
    slot.live = true;
    slot.enabled = true;
    slot.trigger = isTrigger;
    slot.contactLayers = contactLayers;
    bounds_[index].owner = nullptr;
    place(index);
    updateBits(index);
    countContacts(slot, true);
    join(index);
    ++live_;
    return {index, slot.generation};
}

void CollisionWorld::reserve(std::size_t count) {
    slots_.reserve(count);
    volumes_.reserve(count);
    bounds_.reserve(count);
    for (std::vector<Entry>& entries : entries_) {
        entries.reserve(count);
    }
    joining_.reserve(count);
}

bool CollisionWorld::remove(ColliderId id) {
    Slot* slot = find(id);
    if (slot == nullptr) {
        return false;
    }
    countContacts(*slot, false);
    slot->live = false;
    slot->enabled = false;
    updateBits(id.index);
    markLeaving(id.index);
    --live_;
    return true;
}

void CollisionWorld::clear() {
    freeSlots_.clear();
    for (std::size_t i = slots_.size(); i-- > 0;) {
        Slot& slot = slots_[i];
        slot.live = false;
        slot.enabled = false;
        slot.leaving = false;
        slot.swept = false;
        slot.userData = nullptr;
        bounds_[i].bits = 0;
        freeSlots_.push_back(static_cast<std::uint32_t>(i));
    }
    for (std::vector<Entry>& entries : entries_) {
        entries.clear();
    }
    joining_.clear();
    leaving_.clear();
    touched_.clear();
    drained_.clear();
    anyDrained_ = false;
    firstPair_.clear();
    pairsOf_.clear();
    pairsIndexed_ = false;
    contactUses_.clear();
    meetingStale_ = true;
    live_ = 0;
}

bool CollisionWorld::contains(ColliderId id) const {
    return find(id) != nullptr;
}

bool CollisionWorld::setTransform(ColliderId id, Vector3 position, Quaternion rotation,
                                  Vector3 scale) {
    Slot* slot = find(id);
    if (slot == nullptr) {
        return false;
    }
    if (rotation == slot->rotation && scale == slot->scale) {
        if (!(position == slot->position)) {
            slot->position = position;
            Volume& volume = volumes_[id.index];
            volume.centre = position + volume.offset;
            updateBounds(id.index);
        }
        return true;
    }
    slot->position = position;
    slot->rotation = rotation;
    slot->scale = scale;
    place(id.index);
    return true;
}

bool CollisionWorld::setShape(ColliderId id, const ColliderShape& shape) {
    Slot* slot = find(id);
    if (slot == nullptr) {
        return false;
    }
    slot->shape = shape;
    place(id.index);
    return true;
}

bool CollisionWorld::setTrigger(ColliderId id, bool isTrigger) {
    return changeBits(id, [&](Slot& slot) { slot.trigger = isTrigger; });
}

bool CollisionWorld::setLayer(ColliderId id, int layer) {
    return changeBits(id, [&](Slot& slot) {
        slot.layer = static_cast<std::uint8_t>(static_cast<std::uint32_t>(layer) & kLayerBits);
    });
}

bool CollisionWorld::setContactLayers(ColliderId id, LayerMask layers) {
    return changeBits(id, [&](Slot& slot) { slot.contactLayers = layers; });
}

bool CollisionWorld::setEnabled(ColliderId id, bool enabled) {
    return changeBits(id, [&](Slot& slot) {
        if (slot.enabled == enabled) {
            return;
        }
        slot.enabled = enabled;
        if (enabled) {
            join(id.index);
        } else {
            markLeaving(id.index);
        }
    });
}

template <class Change> bool CollisionWorld::changeBits(ColliderId id, Change change) {
    Slot* slot = find(id);
    if (slot == nullptr) {
        return false;
    }
    countContacts(*slot, false);
    change(*slot);
    countContacts(*slot, true);
    updateBits(id.index);
    return true;
}

bool CollisionWorld::setUserData(ColliderId id, void* userData) {
    Slot* slot = find(id);
    if (slot == nullptr) {
        return false;
    }
    slot->userData = userData;
    return true;
}

bool CollisionWorld::setOwner(ColliderId id, const void* owner) {
    if (find(id) == nullptr) {
        return false;
    }
    bounds_[id.index].owner = owner;
    return true;
}

void* CollisionWorld::userData(ColliderId id) const {
    const Slot* slot = find(id);
    return slot == nullptr ? nullptr : slot->userData;
}

std::size_t CollisionWorld::size() const {
    return live_;
}

void CollisionWorld::step(std::vector<TriggerEvent>& out) {
    // The exits go last, so that the last call a trigger hears in a step is the one that holds.
    removalExits_.clear();
    drainRemovalExits(removalExits_);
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
    gatherTouchingPairs();

    const auto append = [&](TriggerPhase phase) {
        for (const PairKey key : scratch_) {
            out.push_back(event(phase, key));
        }
        scratch_.clear();
    };
    // A pair that left and came back since the last step hears its exit before its new enter.
    const auto back = std::stable_partition(
        removalExits_.begin(), removalExits_.end(), [this](const TriggerEvent& e) {
            return std::binary_search(touching_.begin(), touching_.end(),
                                      pairKey(e.trigger.index, e.other.index));
        });
    out.insert(out.end(), removalExits_.begin(), back);
    std::set_difference(touching_.begin(), touching_.end(), touched_.begin(), touched_.end(),
                        std::back_inserter(scratch_));
    append(TriggerPhase::Enter);
    std::set_intersection(touching_.begin(), touching_.end(), touched_.begin(), touched_.end(),
                          std::back_inserter(scratch_));
    append(TriggerPhase::Stay);
    out.insert(out.end(), back, removalExits_.end());
    std::set_difference(touched_.begin(), touched_.end(), touching_.begin(), touching_.end(),
                        std::back_inserter(scratch_));
    append(TriggerPhase::Exit);
    std::swap(touched_, touching_);
    pairsIndexed_ = false;
}

void CollisionWorld::drainRemovalExits(std::vector<TriggerEvent>& out) {
    if (leaving_.empty()) {
        return;
    }
    if (!pairsIndexed_) {
        indexTouchedPairs();
    }
    // Only slots that existed when the index was made have pairs in it.
    const std::size_t indexed = firstPair_.empty() ? 0 : firstPair_.size() - 1;
    drainScratch_.clear();
    for (const std::uint32_t index : leaving_) {
        if (index < indexed) {
            for (std::uint32_t k = firstPair_[index]; k < firstPair_[index + 1]; ++k) {
                if (!drained_[pairsOf_[k]]) {
                    drainScratch_.push_back(pairsOf_[k]);
                }
            }
        }
    }
    if (leaving_.size() > 1) {
        // Two leaving colliders may share a pair; and the exits go out in the pairs' order.
        std::sort(drainScratch_.begin(), drainScratch_.end());
        drainScratch_.erase(std::unique(drainScratch_.begin(), drainScratch_.end()),
                            drainScratch_.end());
    }
    for (const std::uint32_t pair : drainScratch_) {
        drained_[pair] = true;
        out.push_back(event(TriggerPhase::Exit, touched_[pair]));
    }
    anyDrained_ = anyDrained_ || !drainScratch_.empty();
    for (const std::uint32_t index : leaving_) {
        Slot& slot = slots_[index];
        slot.leaving = false;
        if (!slot.live) {
            slot.userData = nullptr;
            freeSlots_.push_back(index);
        }
    }
    leaving_.clear();
}

CollisionWorld::Slot* CollisionWorld::find(ColliderId id) {
    return const_cast<Slot*>(std::as_const(*this).find(id));
}

const CollisionWorld::Slot* CollisionWorld::find(ColliderId id) const {
    if (id.index >= slots_.size()) {
        return nullptr;
    }
    const Slot& slot = slots_[id.index];
    return slot.live && slot.generation == id.generation ? &slot : nullptr;
}

void CollisionWorld::place(std::uint32_t index) {
    const Slot& slot = slots_[index];
    Volume& volume = volumes_[index];
    const Quaternion q = slot.rotation;
    volume.axes = {q * Vector3{1, 0, 0}, q * Vector3{0, 1, 0}, q * Vector3{0, 0, 1}};
    const Vector3 s = absolute(slot.scale);
    if (const auto* box = std::get_if<BoxShape>(&slot.shape)) {
        assert(box->size.x >= 0 && box->size.y >= 0 && box->size.z >= 0);
        volume.sphere = false;
        volume.radius = 0;
        volume.half = scaled(box->size, s) * 0.5f;
        volume.reach = absolute(volume.axes[0]) * volume.half.x +
                       absolute(volume.axes[1]) * volume.half.y +
                       absolute(volume.axes[2]) * volume.half.z;
    } else {
        const auto& sphere = std::get<SphereShape>(slot.shape);
        assert(sphere.radius >= 0);
        volume.sphere = true;
        volume.radius = sphere.radius * std::max({s.x, s.y, s.z});
        volume.half = {};
        volume.reach = {volume.radius, volume.radius, volume.radius};
    }
    volume.offset = q * scaled(centreOf(slot.shape), slot.scale);
    volume.centre = slot.position + volume.offset;
    updateBounds(index);
}

void CollisionWorld::updateBounds(std::uint32_t index) {
    const Volume& volume = volumes_[index];
    Bounds& bounds = bounds_[index];
    bounds.lo = volume.centre - volume.reach;
    bounds.hi = volume.centre + volume.reach;
}

void CollisionWorld::updateBits(std::uint32_t index) {
    const Slot& slot = slots_[index];
    Bounds& bounds = bounds_[index];
    bounds.bits = slot.layer | (slot.trigger ? kTriggerBit : 0) | (slot.enabled ? kEnabledBit : 0);
    bounds.contactLayers = slot.contactLayers.bits;
}

void CollisionWorld::countContacts(const Slot& slot, bool in) {
    if (!slot.enabled || !slot.trigger) {
        return;
    }
    const std::uint64_t key = (std::uint64_t{slot.layer} << 32) | slot.contactLayers.bits;
    if (in) {
        meetingStale_ = contactUses_[key]++ == 0 || meetingStale_;
    } else if (const auto it = contactUses_.find(key); --it->second == 0) {
        contactUses_.erase(it);
        meetingStale_ = true;
    }
}

void CollisionWorld::updateMeeting() {
    if (!meetingStale_) {
        return;
    }
    meeting_.fill(0);
    for (const auto& [key, uses] : contactUses_) {
        const auto layer = static_cast<std::uint32_t>(key >> 32);
        const auto contacts = static_cast<std::uint32_t>(key);
        meeting_[layer] |= contacts;
        for (std::uint32_t other = 0; other < 32; ++other) {
            if ((contacts >> other & 1u) != 0) {
                meeting_[other] |= 1u << layer;
            }
        }
    }
    meetingStale_ = false;
}

void CollisionWorld::join(std::uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.swept) {
        slot.swept = true;
        joining_.push_back(index);
    }
}

void CollisionWorld::markLeaving(std::uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.leaving) {
        slot.leaving = true;
        leaving_.push_back(index);
    }
}

void CollisionWorld::fillEntry(Entry& entry) const {
    const Bounds& bounds = bounds_[entry.slot];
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

std::array<std::size_t, 2> CollisionWorld::refreshEntries(Crowding& crowding) {
    // Entries of colliders that left go, those that became or stopped being triggers move to
    // the other list as newcomers, and the others take their colliders' bounds.
    std::array<std::size_t, 2> kept{};
    for (std::size_t list = 0; list < 2; ++list) {
        std::vector<Entry>& entries = entries_[list];
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::uint32_t index = entries[i].slot;
            const std::uint32_t bits = bounds_[index].bits;
            if ((bits & kEnabledBit) == 0) {
                slots_[index].swept = false;
            } else if (((bits & kTriggerBit) != 0) != (list == kTriggers)) {
                joining_.push_back(index);
            } else {
                entries[kept[list]] = entries[i];
                fillEntry(entries[kept[list]]);
                crowding.add(entries[kept[list]++]);
            }
        }
        entries.resize(kept[list]);
    }
    for (const std::uint32_t index : joining_) {
        Slot& slot = slots_[index];
        if (!slot.enabled) {
            slot.swept = false;
            continue;
        }
        Entry& entry = entries_[slot.trigger ? kTriggers : kOthers].emplace_back();
        entry.slot = index;
        fillEntry(entry);
        crowding.add(entry);
    }
    joining_.clear();
    return kept;
}

void CollisionWorld::sortEntries(std::array<std::size_t, 2> sorted, const Crowding& crowding) {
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
                fillEntry(e);
            }
            std::sort(entries.begin(), entries.end(), byLow);
        }
        return;
    }
    for (std::size_t list = 0; list < 2; ++list) {
        // Last step's order, repaired: bounds that moved a little move a few places.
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

void CollisionWorld::gatherTouchingPairs() {
    updateMeeting();
    Crowding crowding;
    const auto sorted = refreshEntries(crowding);
    sortEntries(sorted, crowding);

    touching_.clear();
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
                    (meeting_[layerA] >> layerB & 1u) == 0) {
                    continue;
                }
                // The layers meet, but maybe for other triggers than these two.
                const bool aReports = (a.bits & kTriggerBit) != 0 &&
                                      (bounds_[a.slot].contactLayers >> layerB & 1u) != 0;
                const bool bReports = (b.bits & kTriggerBit) != 0 &&
                                      (bounds_[b.slot].contactLayers >> layerA & 1u) != 0;
                const void* owner = bounds_[a.slot].owner;
                if ((!aReports && !bReports) ||
                    (owner != nullptr && owner == bounds_[b.slot].owner) ||
                    !overlap(volumes_[a.slot], volumes_[b.slot])) {
                    continue;
                }
                if (aReports) {
                    touching_.push_back(pairKey(a.slot, b.slot));
                }
                if (bReports) {
                    touching_.push_back(pairKey(b.slot, a.slot));
                }
            }
        }
    }
    sortTouchingPairs();
}

void CollisionWorld::sortTouchingPairs() {
    // A counting sort by trigger, then each trigger's pairs (a few, as a rule) by the other.
    pairCounts_.assign(slots_.size() + 1, 0);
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

void CollisionWorld::indexTouchedPairs() {
    // A counting sort of the pairs by slot, both sides.
    firstPair_.assign(slots_.size() + 1, 0);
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

TriggerEvent CollisionWorld::event(TriggerPhase phase, PairKey key) const {
    const Slot& trigger = slots_[triggerOf(key)];
    const Slot& other = slots_[otherOf(key)];
    return {phase,
            {triggerOf(key), trigger.generation},
            {otherOf(key), other.generation},
            trigger.userData,
            other.userData};
}

} // namespace engine
