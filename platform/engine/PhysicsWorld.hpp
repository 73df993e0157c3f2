#pragma once

#include "platform/engine/Ref.hpp"
#include "platform/engine/physics/CollisionWorld.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

namespace detail {
class Dynamics;
struct BulletStatic;
struct PairContact;
} // namespace detail

/// The engine's physics for the loaded scene: rigid bodies on Bullet's dynamics world, and
/// trigger volumes on the engine's own sort-and-sweep (exact shape tests). One fixed step
/// (`step`, 0.02 s of scaled time, after the engine's `fixedStep` handlers have set forces and
/// driven):
///  1. bodies whose objects game code moved are moved there (kinematic ones follow theirs);
///  2. the Bullet step;
///  3. the poses of awake bodies are written to their objects;
///  4. colliders whose objects moved take their new poses (a collider whose object stayed
///     put costs a compare of versions) and the trigger pass runs over them;
///  5. the event point: the trigger exits of colliders disabled or destroyed since the last
///     event point, then the step's trigger events in the collision world's order (its enters
///     and stays before its exits, so a volume that one collider leaves while another stays
///     hears the leave last), then one
///     contact per touching pair of the step (see Rigidbody::onContact), in scene order.
/// Game code never runs inside Bullet or inside the trigger pass.
///
/// A volume does not report the colliders of its own object. A non-trigger collider on an
/// object with a Rigidbody is part of that body's shape; one
/// without is static: it costs nothing per step unless its object moves (then Bullet takes
/// the new pose at the next step). A collider disabled (its object deactivated) or destroyed
/// gets one exit from each volume it was in, at the next event point, and reports nothing
/// more; until then it and its object are kept alive for the exit's receivers to read. A
/// destroyed object's collider is absent at once: the next step gives its exits and no stay,
/// and within a dispatch it hears and causes no more enters or stays.
/// What a ray met: the point, how far along the ray it lies (0 at its start, 1 at its end), and
/// the object of the collider, body or ground plane it met.
struct RayHit {
    Vector3 point;
    float fraction = 0;
    GameObject* object = nullptr;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One fixed step, in the order above. Called by the engine.
    void step();

    void enable(Collider& collider);
    void disable(Collider& collider);
    void enable(Rigidbody& body);
    void disable(Rigidbody& body);
    /// The scene's ground: an endless flat plane at `height`, on `object`'s layer; none clears.
    void setGround(std::optional<float> height, GameObject* object);
    /// The first solid collider, body or ground that the segment from `from` to `to` meets; none
    /// when the segment is clear. What is enabled now counts (a collider switched off is met no
    /// more), at the poses of the last step (an object moved since is met where it stood). A hit
    /// on a body names the body's object. Triggers are never met, nor `ignore` and the objects
    /// under it (a car's own body, say).
    std::optional<RayHit> raycast(Vector3 from, Vector3 to, const GameObject* ignore = nullptr);
    /// Drops every collider and body at once, without any exit, and starts a new Bullet world:
    /// for a scene unload, which destroys all the objects that could receive an exit.
    void clear();

    std::size_t colliderCount() const { return world_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    /// The Bullet world of the loaded scene; for the physics packages (vehicles). Replaced at
    /// every scene load.
    detail::Dynamics& dynamics() { return *dynamics_; }
    /// Counts the Bullet worlds made so far: what was made in one world is not touched in
    /// another.
    std::uint64_t generation() const { return generation_; }

private:
    /// An enabled collider, with the version of its object's world pose the world has, and
    /// its static collision object when it is solid and has no body.
    struct Synced {
        Synced();
        Synced(Collider* collider, const GameObject* object, std::uint32_t version);
        Synced(Synced&&) noexcept;
        Synced& operator=(Synced&&) noexcept;
        ~Synced();
        Collider* collider = nullptr; ///< null for a slot of the world that is free
        const GameObject* object = nullptr;
        std::uint32_t version = 0;
        std::unique_ptr<detail::BulletStatic> solid;
    };
    /// A trigger exit waiting for the event point; it keeps both colliders and their objects.
    struct QueuedExit {
        std::shared_ptr<Collider> trigger;
        std::shared_ptr<Collider> other;
        std::shared_ptr<GameObject> triggerObject;
        std::shared_ptr<GameObject> otherObject;
    };
    struct PendingContact;

    /// A body on an object inside another body's object: it rides along, out of the world,
    /// until its object comes loose (no body up its tree any more).
    struct Rider {
        Rigidbody* body = nullptr;
        Ref<Rigidbody> carrier;
    };
    void releaseRiders();
    void syncBodies();
    void writeBackBodies();
    void syncColliders();
    void build(Rigidbody& body);
    void attachSolid(Synced& synced);
    void detachSolid(Synced& synced);
    void queueRemovalExits();
    void gatherContacts();
    void dispatch();

    std::unique_ptr<detail::Dynamics> dynamics_;
    std::uint64_t generation_ = 1;
    CollisionWorld world_;
    std::vector<Synced> synced_;         // by the colliders' slots in the world
    std::vector<Rigidbody*> bodies_;     // in the order they entered the world
    std::vector<Rider> riders_;          // in the order they were enabled
    std::vector<TriggerEvent> events_;   // this step's, not yet dispatched
    std::vector<TriggerEvent> drained_;  // exits of a collider that is leaving now
    std::vector<QueuedExit> queued_;     // exits for the next event point
    std::vector<QueuedExit> delivering_; // the ones being delivered
    std::vector<detail::PairContact> pairs_;
    std::vector<PendingContact> contacts_; // this step's, not yet dispatched
};

} // namespace engine
