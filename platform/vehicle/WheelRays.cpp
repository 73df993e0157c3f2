/*
 * Answers the wheel rays of Bullet's raycast vehicle, either by intersecting a horizontal plane or
 * by a closest-hit test in the world that leaves out one body. Both return null on a miss.
 */
#include "platform/vehicle/WheelRays.hpp"

namespace vehicle::detail {

void* FlatGroundRays::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
    const btScalar above = from.y() - height_;
    const btScalar drop = from.y() - to.y();
    // Only a downward ray that starts at or above the plane and reaches it hits. From y = 3 to y =
    // 1 with height 2, above is 1 and drop is 2, so the fraction is 0.5.
    if (above < 0 || drop <= 0 || above > drop) {
        return nullptr;
    }
    const btScalar fraction = above / drop;
    result.m_hitPointInWorld = from.lerp(to, fraction);
    result.m_hitNormalInWorld = {0, 1, 0};
    result.m_distFraction = fraction;
    return const_cast<btCollisionObject*>(&ground_);
}

namespace {

struct SkipSelf final : btCollisionWorld::ClosestRayResultCallback {
    SkipSelf(const btVector3& from, const btVector3& to, const btCollisionObject& self)
        : ClosestRayResultCallback(from, to), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The base check still applies Bullet's collision filter groups and masks.
        return proxy->m_clientObject != &self_ && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject& self_;
};

} // namespace

void* WorldRays::castRay(const btVector3& from, const btVector3& to,
                         btVehicleRaycasterResult& result) {
    SkipSelf ray(from, to, self_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) {
        return nullptr;
    }
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

} // namespace vehicle::detail
