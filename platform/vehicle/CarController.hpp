#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/physics/Rigidbody.hpp"
#include "platform/vehicle/DamageablePart.hpp"

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vehicle {

namespace detail {
struct Vehicle;
}

/// Drives a car, in one of three ways chosen when the component is enabled:
///
///  - on an object with a Rigidbody (and `kinematic` and `parked` clear), the body is the
///    chassis of a Bullet raycast vehicle: four wheels (`wheels`, front left, front right,
///    rear left, rear right) on springs, with tyre friction, the rear pair driven, the front
///    pair steered. Throttle pushes with |throttle| x `maxAcceleration` x the engine part's
///    health fraction x the body's mass, shared by the driven wheels, up to `maxSpeed`;
///    against the motion it brakes at |throttle| x `brakeDeceleration`; `drag` rolls every
///    wheel towards rest. The steering angle is the one that turns the car at `turnRate` at
///    top speed, so it turns slower when slower, as below. The wheels' objects turn and steer
///    as the vehicle's do, set once a frame (after the frame's physics steps, to the wheels'
///    turn before its last step). Wheel rays meet only the ground plane where the scene has one
///    (GroundPlane), else everything solid but the car's own body. Crashes, spins and rolls
///    are the body's.
///  - `parked` with a Rigidbody: no vehicle at all (a vehicle casts its rays even while its
///    body sleeps); the body rests where it stands until something hits it.
///  - without a Rigidbody, or `kinematic`: a simple deterministic model that moves the object
///    itself, described below.
///
/// The kinematic model moves the object along its forward (+Z) direction with its world height
/// kept, and turns it about the world up axis only, at each fixed physics step (the engine's
/// `fixedStep` event, 0.02 s of scaled game time) while the component is active and enabled:
///
///  - throttle and steer, each in -1..1, come from `setInput` when it has been called, else
///    from the keys when `playerControlled` (W or Up +1 throttle, S or Down -1; A or Left -1
///    steer, D or Right +1), else from `aiThrottle` with no steer;
///  - throttle in the direction of motion (or from rest) accelerates at
///    |throttle| x `maxAcceleration` x the engine part's health fraction; throttle against the
///    motion brakes at |throttle| x `brakeDeceleration`, down to rest, then drives the other
///    way (negative throttle reverses);
///  - `drag` slows the car towards rest at every step, driven or not, and never reverses it,
///    so a car without drive coasts to rest;
///  - the speed stays within -maxSpeed..maxSpeed;
///  - the car turns at steer x `turnRate` x |speed| / maxSpeed degrees per second, towards its
///    right for a positive steer when going forwards (the other way when reversing).
class CarController : public engine::Component {
public:
    std::string_view typeName() const override { return "CarController"; }

    // Configured.
    /// Acceleration at full throttle and full engine health, in units/s².
    float maxAcceleration = 8;
    /// Top speed, forwards and in reverse, in units/s.
    float maxSpeed = 30;
    /// Deceleration at full brake, in units/s².
    float brakeDeceleration = 20;
    /// Rolling resistance: a constant deceleration towards rest, in units/s².
    float drag = 1;
    /// Turn rate at full steer and top speed, in degrees/s.
    float turnRate = 90;
    /// Whether the keyboard drives the car.
    bool playerControlled = false;
    /// Constant throttle (-1..1) of a car that is not player-controlled.
    float aiThrottle = 0;
    /// Optional: the part whose health fraction scales the acceleration. None (or absent)
    /// counts as full health; a dead engine part leaves the car without drive. Brakes and
    /// drag do not depend on it.
    engine::Ref<DamageablePart> enginePart;
    /// Moves the object itself even when it carries a Rigidbody (make that body kinematic, so
    /// that it follows and pushes what it meets). Read when the component is enabled, as is
    /// whether the object carries a Rigidbody.
    bool kinematic = false;
    /// A car that stands: no vehicle, its body only. Read when the component is enabled.
    bool parked = false;
    /// The wheels' objects, children of the car: front left, front right, rear left, rear
    /// right. Their local positions are the wheels' centres at rest; the vehicle turns them.
    std::vector<engine::Ref<engine::GameObject>> wheels;
    /// In m.
    float wheelRadius = 0.35f;
    /// The spring's length at rest, in m, above the wheel's centre.
    float suspensionRestLength = 0.3f;
    /// Spring stiffness per kg of the car, in N/m per kg.
    float suspensionStiffness = 30;
    /// Tyre grip, as a friction coefficient: 1 holds about 1 g of cornering.
    float wheelFriction = 1.2f;

    /// Drives with this throttle and steer (each clamped to -1..1) from the next physics step
    /// on, in place of the keys or `aiThrottle`, until `clearInput`.
    void setInput(float throttle, float steer);
    /// Gives the control back to the keys or `aiThrottle`.
    void clearInput() { override_.reset(); }

    /// Signed speed along the car's forward direction, in units/s (negative in reverse): the
    /// body's when the car drives a vehicle or is parked, else the kinematic model's.
    float speed() const;
    /// True while the car drives a Bullet vehicle.
    bool drivesVehicle() const { return vehicle_ != nullptr; }

    CarController();
    ~CarController() override;

protected:
    void onEnable() override;
    void onDisable() override;
    void everyFrame() override;

private:
    struct Controls {
        float throttle = 0;
        float steer = 0;
    };
    Controls controls() const;
    void physicsStep(float dt);
    void kinematicStep(const Controls& c, float dt);
    void vehicleStep(const Controls& c);
    float engineFactor() const;
    void makeVehicle();

    /// The flat forward direction of the last rotation seen: a car that does not turn does
    /// not work it out again.
    struct Heading {
        engine::Quaternion rotation;
        engine::Vector3 forward{0, 0, 1};
    };

    /// A wheel's steering angle and roll, in radians, as its object is to show them.
    struct WheelPose {
        float steering = 0;
        float rotation = 0;
    };

    std::optional<Controls> override_;
    std::array<WheelPose, 4> wheelPoses_{};
    bool wheelsMoved_ = false; // since everyFrame last turned the wheels' objects
    Heading heading_;
    float speed_ = 0;
    engine::Connection physicsSteps_;          // while enabled
    std::unique_ptr<detail::Vehicle> vehicle_; // while enabled, on a body
    engine::Ref<engine::Rigidbody> body_;      // while enabled, driven or parked
    bool physical_ = false;                    // its object had a body when enabled
};

} // namespace vehicle
