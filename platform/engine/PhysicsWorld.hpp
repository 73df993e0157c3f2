#pragma once

#include "platform/engine/CollisionWorld.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class GameObject;

/// The engine's physics: the enabled colliders in a collision world. At each fixed step the
/// colliders whose objects moved take their new poses (a collider whose object stayed put costs
/// a compare of versions), the world detects overlaps, and the trigger events of
/// the step are dispatched after the pass, so game code never runs inside the detection. A step's
/// enters and stays are dispatched before its exits, so a volume that one collider leaves while
/// another stays hears the leave last. A collider that is disabled (its object deactivated) gets,
/// at once, one exit from each volume it was in, and reports nothing more. A destroyed object's
/// collider is absent at once: the next step gives its exits and no stay (or, when no step comes
/// before the object is torn down at the frame's end, the teardown does), and within a dispatch it
/// hears and causes no more enters or stays.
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
    std::size_t colliderCount() const { return world_.size(); }

private:
    /// An enabled collider, with the version of its object's world pose the world has.
    struct Synced {
        Collider* collider = nullptr; ///< null for a slot of the world that is free
        const GameObject* object = nullptr;
        std::uint32_t version = 0;
    };

    void dispatch(bool fromStep);

    CollisionWorld world_;
    std::vector<Synced> synced_;                     // by the colliders' slots in the world
    std::vector<TriggerEvent> events_;               // gathered, not yet dispatched
    std::vector<std::vector<TriggerEvent>> buffers_; // one for each depth of dispatch
    std::size_t depth_ = 0;
};

} // namespace engine
