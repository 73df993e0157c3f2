#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/vehicle/DamageablePart.hpp"

#include <optional>
#include <string_view>

namespace vehicle {

/// Drives its object over the ground plane: the object moves along its forward (+Z) direction
/// with its world height kept, and turns about the world up axis only. The motion is a simple
/// deterministic model, computed at each fixed physics step (the engine's `fixedStep` event,
/// 0.02 s of scaled game time) while the component is active and enabled:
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

    /// Drives with this throttle and steer (each clamped to -1..1) from the next physics step
    /// on, in place of the keys or `aiThrottle`, until `clearInput`.
    void setInput(float throttle, float steer);
    /// Gives the control back to the keys or `aiThrottle`.
    void clearInput() { override_.reset(); }

    /// Signed speed along the car's forward direction, in units/s (negative in reverse).
    float speed() const { return speed_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    struct Controls {
        float throttle = 0;
        float steer = 0;
    };
    Controls controls() const;
    void physicsStep(float dt);
    float engineFactor() const;

    /// The flat forward direction of the last rotation seen: a car that does not turn does
    /// not work it out again.
    struct Heading {
        engine::Quaternion rotation;
        engine::Vector3 forward{0, 0, 1};
    };

    std::optional<Controls> override_;
    Heading heading_;
    float speed_ = 0;
    engine::Connection physicsSteps_; // while enabled
};

} // namespace vehicle
