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
    const std::uint32_t version = o.worldVersion();
    c.id_ = world_.add(c.collisionShape(), o.position(), o.rotation(), o.lossyScale(), c.isTrigger,
                       &c, o.layer(), c.contactLayers);
    if (synced_.size() <= c.id_.index) {
        synced_.resize(c.id_.index + 1);
    }
    synced_[c.id_.index] = {&c, &o, version};
}

void PhysicsWorld::disable(Collider& c) {
    if (!world_.contains(c.id_)) {
        c.id_ = {}; // a destroyed object's collider that a step has taken out already
        return;
    }
    world_.remove(c.id_);
    synced_[c.id_.index] = {};
    c.id_ = {};
    // Its exits go out now, while both objects still exist.
    world_.drainRemovalExits(events_);
    dispatch(false);
}

void PhysicsWorld::clear() {
    world_.clear();
    for (const Synced& s : synced_) {
        if (s.collider != nullptr) {
            s.collider->id_ = {};
        }
    }
    synced_.clear();
}

void PhysicsWorld::step() {
    for (Synced& s : synced_) {
        if (s.collider == nullptr) {
            continue;
        }
        Collider& c = *s.collider;
        if (s.object->isDestroyed()) {
            // Absent from this step on: the step gives its exits. It keeps its id until its
            // object is torn down, so that those exits reach the volumes.
            world_.remove(c.id_);
            s = {};
            continue;
        }
        if (const auto now = c.current(); !(now == c.applied_)) {
            world_.setShape(c.id_, c.collisionShape());
            world_.setTrigger(c.id_, c.isTrigger);
            world_.setLayer(c.id_, now.layer);
            world_.setContactLayers(c.id_, now.contactLayers);
            c.applied_ = now;
        }
        if (const std::uint32_t version = s.object->worldVersion(); version != s.version) {
            s.version = version;
            world_.setTransform(c.id_, s.object->position(), s.object->rotation(),
                                s.object->lossyScale());
        }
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
        // A collider that a hook disabled during this dispatch has had its exits already (and
        // one enabled again since has a new id: it enters anew at the next step).
        if (fromStep && (trigger->id_ != e.trigger || other->id_ != e.other)) {
            continue;
        }
        // An object that a hook destroyed during this dispatch is absent: its exits come
        // with the next step.
        if (e.phase != TriggerPhase::Exit &&
            (trigger->gameObject().isDestroyed() || other->gameObject().isDestroyed())) {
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
