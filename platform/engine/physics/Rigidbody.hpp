#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/Event.hpp"
#include "platform/engine/LayerMask.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/physics/Contact.hpp"

#include <cstdint>
#include <memory>
#include <optional>

class btRigidBody;

namespace engine {

namespace detail {
struct BulletBody;
}

/// Makes its object a rigid body of the scene's dynamics world: gravity, collisions, impulses.
/// Its shape is the compound of its object's enabled non-trigger colliders (their objects'
/// scale included); an object without one has no body. Units are metres, kilograms and
/// seconds; forces in N, impulses in N·s.
///
/// The body owns its object's world pose: after each physics step the poses of awake bodies
/// are written to their objects. Setting the object's pose from game code (a spawn, a detach)
/// moves the body there at the next step, keeping its velocity. A kinematic body follows its
/// object instead and pushes the dynamic bodies it meets, with the velocity of its motion.
///
/// A body whose object lies inside another body's object (a car's bumper under the car) rides
/// along as part of that carrier's looks: it is out of the world, and so are its solid
/// colliders (neither part of the carrier's shape nor statics it would hit). When its object
/// comes loose (no enabled body up its tree any more), it enters the world at the next step,
/// moving as its former carrier moves at its place. Whether a body rides is decided when it is
/// enabled; it is released whenever its tree changes.
///
/// Changes of the configured fields take effect when the body next enters the world (its
/// object is activated); the operations below act at once on a body in the world and do
/// nothing on one that is not (its object inactive, or in no scene).
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;
    std::string_view typeName() const override { return "Rigidbody"; }

    // Configured.
    /// In kg; zero or less is a content fault, logged, and counts as 1.
    float mass = 1;
    /// The share of linear and angular velocity lost per second, 0..1.
    float linearDamping = 0.05f;
    float angularDamping = 0.05f;
    float friction = 0.6f;
    /// Bounciness, 0..1.
    float restitution = 0.1f;
    bool isKinematic = false;
    /// Starts asleep: costs nothing per step until something wakes it (a hit, an impulse).
    bool startAsleep = false;
    /// The centre of mass in the object's local space; empty puts it at the centre of the
    /// colliders' bounds.
    std::optional<Vector3> centreOfMass;
    /// The layers whose colliders this body collides with. A pair collides when each side's
    /// layers name the other's layer (a static collider names every layer).
    LayerMask collidesWith = LayerMask::every();

    /// Linear velocity of the centre of mass, in m/s (world axes).
    Vector3 velocity() const;
    /// The linear velocity as it was before the last physics step (the one that may have
    /// stopped it): what a crash launches the car's occupants with.
    Vector3 velocityBeforeStep() const { return velocityBeforeStep_; }
    void setVelocity(Vector3 velocity);
    /// In radians per second, about world axes.
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 velocity);
    /// An impulse in N·s at the centre of mass, or at a world point; wakes the body.
    void addImpulse(Vector3 impulse);
    void addImpulseAt(Vector3 impulse, Vector3 worldPoint);
    /// A force in N for the next step only (call it at each `fixedStep` to keep it on).
    void addForce(Vector3 force);
    bool isSleeping() const;
    void sleep();
    void wakeUp();
    /// True while the body is in the world (its object active), with a shape or not.
    bool inWorld() const { return bullet_ != nullptr; }

    /// Told each touching pair of each step this body is in, at the step's event point (after
    /// the trigger events). A handler may change the world (destroy, activate, instantiate);
    /// the other side's contacts of that step are still delivered while it exists.
    Event<const Contact&>& onContact() { return contact_; }

    /// The Bullet body while in the world with a shape, else null; for the physics packages
    /// (vehicles).
    /// Valid until the body leaves the world.
    btRigidBody* bulletBody() const;
    /// The centre of mass in use, in the object's local space, scaled by the object's scale;
    /// the origin while the body has no shape.
    Vector3 massCentre() const;
    /// The scene-order serial of the body's last entry into the world (for sorting).
    std::uint64_t serial() const { return serial_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    std::unique_ptr<detail::BulletBody> bullet_;
    Event<const Contact&> contact_;
    std::uint64_t serial_ = 0;
    Vector3 velocityBeforeStep_;
    /// The object's world version the body last wrote or read: another means it was moved.
    std::uint32_t version_ = 0;
    /// Its colliders changed: the compound is built anew before the next step.
    bool shapeStale_ = false;
};

/// The nearest enabled body up `object`'s tree (its parent's, its grandparent's...), the one
/// that carries it; null when none does.
Rigidbody* carrierOf(const GameObject& object);

} // namespace engine
