#include "platform/engine/CollisionWorld.hpp"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cassert>
#include <cmath>
#include <iterator>
#include <utility>

namespace engine {

namespace {

// Broadphase groups: a pair is only tested when at least one side is a trigger.
constexpr int kSolidGroup = 1 << 0;
constexpr int kTriggerGroup = 1 << 1;

btVector3 toBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}

Vector3 absolute(Vector3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

Vector3 centreOf(const ColliderShape& shape) {
    return std::visit([](const auto& s) { return s.centre; }, shape);
}

std::unique_ptr<btCollisionShape> makeBulletShape(const ColliderShape& shape, Vector3 scale) {
    const Vector3 s = absolute(scale);
    if (const auto* box = std::get_if<BoxShape>(&shape)) {
        assert(box->size.x >= 0 && box->size.y >= 0 && box->size.z >= 0);
        auto bullet = std::make_unique<btBoxShape>(toBullet(scaled(box->size, s) * 0.5f));
        // Bullet rounds a box's corners by its margin against spheres; without one it is exact.
        bullet->setMargin(0);
        return bullet;
    }
    const auto& sphere = std::get<SphereShape>(shape);
    assert(sphere.radius >= 0);
    return std::make_unique<btSphereShape>(sphere.radius * std::max({s.x, s.y, s.z}));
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

bool isTriggerObject(const btCollisionObject& object) {
    return (object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

std::uint32_t slotOf(const btCollisionObject& object) {
    return static_cast<std::uint32_t>(object.getUserIndex());
}

bool penetrates(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        if (manifold.getContactPoint(i).getDistance() < 0) {
            return true;
        }
    }
    return false;
}

} // namespace

struct CollisionWorld::Slot {
    /// Kept across reuses of the slot; its user index is the slot index.
    std::unique_ptr<btCollisionObject> object = std::make_unique<btCollisionObject>();
    std::unique_ptr<btCollisionShape> bulletShape;
    ColliderShape shape;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    void* userData = nullptr;
    std::uint32_t generation = 0;
    bool live = false;
    bool enabled = false;
    bool trigger = false;
    bool leaving = false;

    void placeObject() {
        const btTransform pose(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w),
                               toBullet(position));
        const btVector3 centre = pose(toBullet(scaled(centreOf(shape), scale)));
        object->setWorldTransform(btTransform(pose.getBasis(), centre));
    }
    void buildShape() {
        bulletShape = makeBulletShape(shape, scale);
        object->setCollisionShape(bulletShape.get());
    }
};

CollisionWorld::CollisionWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(),
                                                configuration_.get())) {}

CollisionWorld::~CollisionWorld() = default;

ColliderId CollisionWorld::add(const ColliderShape& shape, Vector3 position, Quaternion rotation,
                               Vector3 scale, bool isTrigger, void* userData) {
    std::uint32_t index = 0;
    if (freeSlots_.empty()) {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back().object->setUserIndex(static_cast<int>(index));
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
    slot.live = true;
    slot.enabled = true;
    slot.trigger = isTrigger;
    slot.buildShape();
    slot.placeObject();
    insertIntoBullet(slot);
    ++live_;
    return {index, slot.generation};
}

bool CollisionWorld::remove(ColliderId id) {
    Slot* slot = find(id);
    if (slot == nullptr) {
        return false;
    }
    if (slot->enabled) {
        takeOutOfBullet(*slot);
    }
    slot->live = false;
    slot->enabled = false;
    slot->object->setCollisionShape(nullptr);
    slot->bulletShape.reset();
    markLeaving(id.index);
    --live_;
    return true;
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
    slot->position = position;
    slot->rotation = rotation;
    if (!(scale == slot->scale)) {
        slot->scale = scale;
        // Same shape type, so Bullet's cached pair algorithms stay valid.
        slot->buildShape();
    }
    slot->placeObject();
    return true;
}

bool CollisionWorld::setShape(ColliderId id, const ColliderShape& shape) {
    Slot* slot = find(id);
    if (slot == nullptr) {
        return false;
    }
    const bool typeChanged = shape.index() != slot->shape.index();
    slot->shape = shape;
    slot->buildShape();
    slot->placeObject();
    if (typeChanged && slot->enabled) {
        // Bullet picks each pair's algorithm by shape type; drop the pairs so they are rebuilt.
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(
            slot->object->getBroadphaseHandle(), dispatcher_.get());
    }
    return true;
}

bool CollisionWorld::setTrigger(ColliderId id, bool isTrigger) {
    Slot* slot = find(id);
    if (slot == nullptr) {
        return false;
    }
    if (slot->trigger != isTrigger && slot->enabled) {
        // The broadphase group changes, which only a fresh proxy picks up.
        takeOutOfBullet(*slot);
        slot->trigger = isTrigger;
        insertIntoBullet(*slot);
    }
    slot->trigger = isTrigger;
    return true;
}

bool CollisionWorld::setEnabled(ColliderId id, bool enabled) {
    Slot* slot = find(id);
    if (slot == nullptr) {
        return false;
    }
    if (slot->enabled == enabled) {
        return true;
    }
    slot->enabled = enabled;
    if (enabled) {
        insertIntoBullet(*slot);
    } else {
        takeOutOfBullet(*slot);
        markLeaving(id.index);
    }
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

void* CollisionWorld::userData(ColliderId id) const {
    const Slot* slot = find(id);
    return slot == nullptr ? nullptr : slot->userData;
}

std::size_t CollisionWorld::size() const {
    return live_;
}

void CollisionWorld::step(std::vector<TriggerEvent>& out) {
    drainRemovalExits(out);
    gatherTouchingPairs();

    const auto append = [&](TriggerPhase phase) {
        for (const PairKey key : scratch_) {
            out.push_back(event(phase, key));
        }
        scratch_.clear();
    };
    std::ranges::set_difference(touched_, touching_, std::back_inserter(scratch_));
    append(TriggerPhase::Exit);
    std::ranges::set_difference(touching_, touched_, std::back_inserter(scratch_));
    append(TriggerPhase::Enter);
    std::ranges::set_intersection(touching_, touched_, std::back_inserter(scratch_));
    append(TriggerPhase::Stay);
    std::swap(touched_, touching_);
}

void CollisionWorld::drainRemovalExits(std::vector<TriggerEvent>& out) {
    if (leaving_.empty()) {
        return;
    }
    auto kept = touched_.begin();
    for (const PairKey key : touched_) {
        if (slots_[triggerOf(key)].leaving || slots_[otherOf(key)].leaving) {
            out.push_back(event(TriggerPhase::Exit, key));
        } else {
            *kept++ = key;
        }
    }
    touched_.erase(kept, touched_.end());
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

btCollisionWorld& CollisionWorld::bulletWorld() {
    return *world_;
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

void CollisionWorld::insertIntoBullet(Slot& slot) {
    btCollisionObject& object = *slot.object;
    const int flags = object.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(slot.trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                          : flags);
    world_->addCollisionObject(&object, slot.trigger ? kTriggerGroup : kSolidGroup,
                               slot.trigger ? kSolidGroup | kTriggerGroup : kTriggerGroup);
}

void CollisionWorld::takeOutOfBullet(Slot& slot) {
    world_->removeCollisionObject(slot.object.get());
}

void CollisionWorld::markLeaving(std::uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.leaving) {
        slot.leaving = true;
        leaving_.push_back(index);
    }
}

void CollisionWorld::gatherTouchingPairs() {
    // Contacts are judged afresh each step: a point Bullet kept from an earlier pass can still
    // claim a penetration the shapes no longer have.
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        dispatcher_->getManifoldByIndexInternal(i)->clearManifold();
    }
    world_->performDiscreteCollisionDetection();

    touching_.clear();
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher_->getManifoldByIndexInternal(i);
        if (penetrates(manifold)) {
            const btCollisionObject& a = *manifold.getBody0();
            const btCollisionObject& b = *manifold.getBody1();
            if (isTriggerObject(a)) {
                touching_.push_back(pairKey(slotOf(a), slotOf(b)));
            }
            if (isTriggerObject(b)) {
                touching_.push_back(pairKey(slotOf(b), slotOf(a)));
            }
        }
    }
    std::ranges::sort(touching_);
    touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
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
