#pragma once

// The Bullet side of the physics: for the engine's physics files and the physics packages only.
// Every target that includes this header builds without floating-point contraction (see
// cmake/CarcrashDeterminism.cmake), so a binary's results are the same in every process.

#include "platform/engine/Math.hpp"
#include "platform/engine/physics/CollisionWorld.hpp"

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class GameObject;
class Rigidbody;

namespace detail {

inline btVector3 toBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 fromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion fromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

/// What a collision object of the world stands for, in its user pointer: read when the step's
/// contacts are gathered.
struct BulletOwner {
    GameObject* object = nullptr;
    Rigidbody* body = nullptr; ///< null for a static collider or the ground
    std::uint64_t serial = 0;  ///< scene order of entry: pairs are delivered by it
};

/// A collider's shape scaled by its object's scale (a sphere by the largest component, in
/// absolute value), centred on the shape's origin; the centre comes back in `centre`.
std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& shape, Vector3 scale,
                                            Vector3& centre);

/// A body in the world: its compound shape (the object's solid colliders), the Bullet body,
/// and where its centre of mass sits in the object's space.
struct BulletBody {
    BulletOwner owner;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::unique_ptr<btRigidBody> body;
    /// The centre of mass in the object's local space, scaled.
    Vector3 centre;
    Vector3 scale{1, 1, 1};
    bool kinematic = false;
};

/// A static collider: one shape, one collision object, never simulated.
struct BulletStatic {
    BulletOwner owner;
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    Vector3 centre; ///< the shape's centre in the collider's object space, scaled
};

/// One touching pair of a step, `a` before `b` in scene order; the point and normal are those
/// of the strongest contact point, the point on `a`, the normal pointing from `b` to `a`.
struct PairContact {
    const BulletOwner* a = nullptr;
    const BulletOwner* b = nullptr;
    float impulse = 0;
    Vector3 pointOnA;
    Vector3 pointOnB;
    Vector3 normal;
};

/// One scene's Bullet world: made anew for every scene load, since a world reset in place
/// keeps caches that change the results of the first steps.
class Dynamics {
public:
    /// Gravity of -9.81 m/s² along y.
    Dynamics();
    ~Dynamics();
    Dynamics(const Dynamics&) = delete;
    Dynamics& operator=(const Dynamics&) = delete;

    btDiscreteDynamicsWorld& world() { return *world_; }

    /// The ground: an endless static plane facing up at `height`, or none.
    void setGround(std::optional<float> height, GameObject* object);
    std::optional<float> groundHeight() const { return groundHeight_; }
    /// The ground's collision object, while there is one.
    const btCollisionObject* groundObject() const { return ground_.get(); }

    /// Serials grow in the order of entry into the world.
    std::uint64_t nextSerial() { return ++serial_; }

    /// One step of `dt` seconds: forces, collisions, the solver, sleeping.
    void step(double dt);
    /// Appends the step's touching pairs, sorted by the serials of their sides.
    void gatherContacts(std::vector<PairContact>& out);

    /// Adds `body` (whose Bullet body is made) with the layers of its object.
    void add(BulletBody& body, int layer, std::uint32_t collidesWith);
    void remove(BulletBody& body);
    void add(BulletStatic& solid, int layer);
    void remove(BulletStatic& solid);
    /// Works out the bounds of an object that game code has put to sleep: a sleeping object's
    /// bounds are not updated by the steps.
    void updateBounds(btCollisionObject& object) { world_->updateSingleAabb(&object); }

private:
    /// Adds a collision object that never moves by itself (the ground, a static collider).
    void addStill(btCollisionObject& object, int group, int mask);
    void removeStill(btCollisionObject& object);

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::optional<float> groundHeight_;
    btStaticPlaneShape groundShape_{btVector3(0, 1, 0), 0};
    std::unique_ptr<btCollisionObject> ground_;
    BulletOwner groundOwner_;
    std::uint64_t serial_ = 0;
    int stills_ = 0; ///< collision objects added by addStill, in the world now
    std::vector<PairContact> scratch_;
};

} // namespace detail

} // namespace engine
