#include "platform/engine/PhysicsWorld.hpp"

#include "platform/engine/Collider.hpp"
#include "platform/engine/GameObject.hpp"

#include <algorithm>

namespace engine {

void PhysicsWorld::enable(Collider& c) {
    if (world_.contains(c.id_)) {
        return;
    }
    const GameObject& o = c.gameObject();
    c.applied_ = c.current();
    c.id_ = world_.add(c.collisionShape(), o.position(), o.rotation(), o.lossyScale(), c.isTrigger,
                       &c, o.layer());
    c.listed_ = colliders_.size();
    colliders_.push_back(&c);
}

void PhysicsWorld::disable(Collider& c) {
    if (!world_.contains(c.id_)) {
        return;
    }
    world_.remove(c.id_);
    c.id_ = {};
    colliders_[c.listed_] = colliders_.back();
    colliders_[c.listed_]->listed_ = c.listed_;
    colliders_.pop_back();
    // Its exits go out now, while both objects still exist.
    world_.drainRemovalExits(events_);
    dispatch(false);
}

void PhysicsWorld::clear() {
    world_.clear();
    for (Collider* c : colliders_) {
        c->id_ = {};
    }
    colliders_.clear();
}

void PhysicsWorld::step() {
    for (Collider* c : colliders_) {
        if (const auto now = c->current(); !(now == c->applied_)) {
            world_.setShape(c->id_, c->collisionShape());
            world_.setTrigger(c->id_, c->isTrigger);
            world_.setLayer(c->id_, now.layer);
            c->applied_ = now;
        }
        const GameObject& o = c->gameObject();
        world_.setTransform(c->id_, o.position(), o.rotation(), o.lossyScale());
    }
    world_.step(events_);
    dispatch(true);
}

void PhysicsWorld::dispatch(bool fromStep) {
    // Hooks may enable or disable colliders, which gathers and dispatches more events at once:
    // each depth of dispatch has its own buffer, kept for the next step.
    if (buffers_.size() <= depth_) {
        buffers_.emplace_back();
    }
    std::vector<TriggerEvent>& events = buffers_[depth_];
    events.swap(events_);
    ++depth_;
    for (const TriggerEvent& e : events) {
        auto* trigger = static_cast<Collider*>(e.triggerUserData);
        auto* other = static_cast<Collider*>(e.otherUserData);
        if (trigger == nullptr || other == nullptr) {
            continue;
        }
        // A collider that a hook disabled during this dispatch has had its exits already.
        if (fromStep && (!world_.contains(trigger->id_) || !world_.contains(other->id_))) {
            continue;
        }
        // Components added by a hook hear from the next event on; none leaves before the
        // frame's end.
        const GameObject& object = trigger->gameObject();
        const std::size_t count = object.components().size();
        for (std::size_t i = 0; i < count; ++i) {
            Component& c = *object.components()[i];
            if (!c.isActiveAndEnabled()) {
                continue;
            }
            switch (e.phase) {
            case TriggerPhase::Enter:
                detail::Hooks::triggerEnter(c, *other);
                break;
            case TriggerPhase::Stay:
                detail::Hooks::triggerStay(c, *other);
                break;
            case TriggerPhase::Exit:
                detail::Hooks::triggerExit(c, *other);
                break;
            }
        }
    }
    --depth_;
    events.clear();
}

} // namespace engine
