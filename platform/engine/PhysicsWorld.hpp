#pragma once

#include "platform/engine/CollisionWorld.hpp"

#include <vector>

namespace engine {

class Collider;

/// The engine's physics: the enabled colliders in a collision world. At each fixed step the
/// colliders take their objects' poses, the world detects overlaps, and the trigger events of
/// the step are dispatched after the pass, so game code never runs inside the detection. A collider
/// that is disabled (its object deactivated) or destroyed gets, at once, one exit from each
/// volume it was in, and reports nothing more.
class PhysicsWorld {
public:
    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One fixed step: sync poses, detect, dispatch. Called by the engine.
    void step();

    void enable(Collider& collider);
    void disable(Collider& collider);
    /// Drops every collider at once, without any exit: for a scene unload, which destroys all
    /// the objects that could receive one.
    void clear();

    CollisionWorld& collisionWorld() { return world_; }
    std::size_t colliderCount() const { return colliders_.size(); }

private:
    void dispatch(bool fromStep);

    CollisionWorld world_;
    std::vector<Collider*> colliders_;               // enabled ones
    std::vector<TriggerEvent> events_;               // gathered, not yet dispatched
    std::vector<std::vector<TriggerEvent>> buffers_; // one for each depth of dispatch
    std::size_t depth_ = 0;
};

} // namespace engine
