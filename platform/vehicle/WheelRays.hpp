#pragma once

// Bullet's side of the vehicle package; included by its own sources only.

#include "platform/engine/physics/Dynamics.hpp"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

namespace vehicle::detail {

/// Wheel rays against the scene's flat ground alone: a plane test, no broadphase, no other
/// body. For scenes whose ground is a GroundPlane (every bundled scene).
class FlatGroundRays final : public btVehicleRaycaster {
public:
    FlatGroundRays(float height, const btCollisionObject& ground)
        : height_(height), ground_(ground) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

private:
    float height_;
    const btCollisionObject& ground_;
};

/// Wheel rays against everything solid in the world but the car's own body.
class WorldRays final : public btVehicleRaycaster {
public:
    WorldRays(btDynamicsWorld& world, const btCollisionObject& self) : world_(world), self_(self) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld& world_;
    const btCollisionObject& self_;
};

} // namespace vehicle::detail
