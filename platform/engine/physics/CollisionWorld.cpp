/*
 * Tracks colliders in numbered slots and reports how triggers and other colliders begin and stop
 * touching. One index addresses a collider's slot, placed shape and swept bounds, so the three
 * arrays grow together. Setters update the slot, refresh what the sweep reads and raise changed_;
 * step then sweeps only if something changed and has pairs_ turn the touching pairs into events. A
 * removed collider's slot stays reserved until its exits are drained, and ids carry a generation
 * so that one from an earlier use of a slot is refused.
 */
#include "platform/engine/physics/CollisionWorld.hpp"

#include <utility>

namespace engine {

namespace {

constexpr std::uint32_t kLayerBits = SweptBounds::kLayerBits;

} // namespace

/// What is read of a collider at every step comes first, then its pose, then its shape.
struct CollisionWorld::Slot {
    void* userData = nullptr;
    std::uint32_t generation = 0;
    std::uint8_t layer = 0;
    bool live = false;
    bool enabled = false;
    bool trigger = false;
    bool leaving = false;
    LayerMask contactLayers;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    ColliderShape shape;
};

// The callback captures this object's address, so it serves only while the world stays where it
// was built.
CollisionWorld::CollisionWorld()
    : eventOf_([this](TriggerPhase phase, PairKey key) { return event(phase, key); }) {}
// Defined here because Slot is complete only in this file.
CollisionWorld::~CollisionWorld() = default;

ColliderId CollisionWorld::add(const ColliderShape& shape, Vector3 position, Quaternion rotation,
                               Vector3 scale, bool isTrigger, void* userData, int layer,
                               LayerMask contactLayers) {
    std::uint32_t index = 0;
    if (freeSlots_.empty()) {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        shapes_.emplace_back();
        bounds_.emplace_back();
    } else {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    }
    Slot& slot = slots_[index];
    // Ids match on this number: a slot's first collider gets generation 1, and the next one to
    // reuse it gets 2, so an id still holding 1 finds nothing.
    ++slot.generation;
    slot.shape = shape;
    slot.position = position;
    slot.rotation = rotation;
    slot.scale = scale;
    slot.userData = userData;
    // The mask keeps the layer within its own bits, because updateBits packs it into one word with
    // the trigger and enabled flags.
    slot.layer = static_cast<std::uint8_t>(static_cast<std::uint32_t>(layer) & kLayerBits);
    slot.live = true;
    slot.enabled = true;
    slot.trigger = isTrigger;
    slot.contactLayers = contactLayers;
    // A reused slot still holds the previous collider's owner.
    bounds_[index].owner = nullptr;
    place(index);
    updateBits(index);
    countContacts(slot, true);
    sweep_.join(index);
    ++live_;
    return {index, slot.generation};
}

void CollisionWorld::reserve(std::size_t count) {
    slots_.reserve(count);
    shapes_.reserve(count);
    bounds_.reserve(count);
    sweep_.reserve(count);
}

bool CollisionWorld::remove(ColliderId id) {
    Slot* slot = find(id);
    if (slot == nullptr) {
        return false;
    }
    // Must run before enabled is cleared: countContacts skips disabled slots, so a later call
    // would leave this trigger counted for good.
    countContacts(*slot, false);
    slot->live = false;
    slot->enabled = false;
    updateBits(id.index);
    // The index is not freed yet. The generation and user data stay readable for the exit events
    // until drainRemovalExits releases the slot.
    markLeaving(id.index);
    --live_;
    return true;
}

void CollisionWorld::clear() {
    freeSlots_.clear();
    // Runs from the last slot down so that add, which takes from the back, hands out index 0
    // first. Generations are kept, so ids from before the clear stay invalid once slots are
    // reused. The pairs are dropped without exit events.
    for (std::size_t i = slots_.size(); i-- > 0;) {
        Slot& slot = slots_[i];
        slot.live = false;
        slot.enabled = false;
        slot.leaving = false;
        slot.userData = nullptr;
        bounds_[i].bits = 0;
        freeSlots_.push_back(static_cast<std::uint32_t>(i));
    }
    sweep_.clear();
    leaving_.clear();
    pairs_.clear();
    meeting_.clear();
    changed_ = true;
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
    // A pure move shifts the placed shape instead of building it again, and an unchanged pose
    // leaves changed_ alone, so a still scene can skip the sweep.
    if (rotation == slot->rotation && scale == slot->scale) {
        if (!(position == slot->position)) {
            slot->position = position;
            shapes_[id.index].moveTo(position);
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
        // Setting the present value again must not join the sweep or mark the slot as leaving a
        // second time.
        if (slot.enabled == enabled) {
            return;
        }
        slot.enabled = enabled;
        if (enabled) {
            sweep_.join(id.index);
        } else {
            markLeaving(id.index);
        }
    });
}

// Counts the collider out under its old settings and back in under the new ones. For a trigger
// moved from layer 2 to 5, the entry for 2 is withdrawn before the one for 5 is added; changing
// the slot first would withdraw the wrong entry.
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
    // The owner is part of the bounds handed to the sweep, so the touching pairs have to be
    // gathered again.
    changed_ = true;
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
    // Runs before the sweep, while the slots of removed colliders still hold what their events
    // need; the finished events wait in removalExits_ for finishStep.
    drainRemovalExits(removalExits_);
    meeting_.update();
    // Nothing came, went or moved: the same colliders touch (a scene standing still).
    if (changed_) {
        sweep_.gather(bounds_, shapes_, meeting_, pairs_.touching());
        changed_ = false;
    } else {
        pairs_.touchAsBefore();
    }
    pairs_.finishStep(removalExits_, slots_.size(), eventOf_, out);
}

void CollisionWorld::drainRemovalExits(std::vector<TriggerEvent>& out) {
    if (leaving_.empty()) {
        return;
    }
    // Exits are built first, since the loop below clears user data and makes slots available to
    // add.
    pairs_.drainExits(leaving_, slots_.size(), eventOf_, out);
    for (const std::uint32_t index : leaving_) {
        Slot& slot = slots_[index];
        slot.leaving = false;
        // A collider that was only disabled keeps its slot and user data, and its id stays valid;
        // only a removed one gives its index back.
        if (!slot.live) {
            slot.userData = nullptr;
            freeSlots_.push_back(index);
        }
    }
    leaving_.clear();
}

CollisionWorld::Slot* CollisionWorld::find(ColliderId id) {
    // Dropping const is sound here, as this overload is called on a non-const world.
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
    shapes_[index] = engine::place(slot.shape, slot.position, slot.rotation, slot.scale);
    updateBounds(index);
}

// Needed after every change of shape or pose, or the sweep would work from the old extents.
void CollisionWorld::updateBounds(std::uint32_t index) {
    const PlacedShape& shape = shapes_[index];
    SweptBounds& bounds = bounds_[index];
    bounds.lo = shape.low();
    bounds.hi = shape.high();
    changed_ = true;
}

void CollisionWorld::updateBits(std::uint32_t index) {
    const Slot& slot = slots_[index];
    SweptBounds& bounds = bounds_[index];
    bounds.bits = slot.layer | (slot.trigger ? SweptBounds::kTriggerBit : 0) |
                  (slot.enabled ? SweptBounds::kEnabledBit : 0);
    bounds.contactLayers = slot.contactLayers.bits;
    changed_ = true;
}

void CollisionWorld::countContacts(const Slot& slot, bool in) {
    // Only enabled triggers are counted, so each call with true needs a matching call with false
    // while the slot still has the same layer, mask and flags.
    if (slot.enabled && slot.trigger) {
        meeting_.count(slot.layer, slot.contactLayers.bits, in);
    }
}

void CollisionWorld::markLeaving(std::uint32_t index) {
    Slot& slot = slots_[index];
    // A collider disabled and then removed before the next drain is listed once; a second entry
    // would put its index on the free list twice and let two colliders share a slot.
    if (!slot.leaving) {
        slot.leaving = true;
        leaving_.push_back(index);
    }
}

// Reads the slots directly instead of through find, which would refuse a collider that has been
// removed but still has an exit to report.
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
