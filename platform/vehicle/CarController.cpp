/*
 * Turns throttle and steer into motion at each fixed physics step, by a route settled at enabling:
 * forces on a Bullet raycast vehicle, or a speed kept here that moves the object directly. The
 * vehicle is built at the first step that finds a Bullet body, and built again when that body or
 * the physics world is replaced. Steps only note how the wheels stand; everyFrame then turns their
 * objects. Disabling ends the steps and drops the vehicle.
 */
#include "platform/vehicle/CarController.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Math.hpp"
#include "platform/vehicle/WheelRays.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vehicle {

namespace detail {

/// A Bullet raycast vehicle on the car's body, with its wheel rays; removed from its world
/// when it goes (unless the world went first, at a scene unload).
struct Vehicle {
    engine::PhysicsWorld& physics;
    std::uint64_t generation;
    btRigidBody* chassis;
    // Declared before the vehicle, which keeps a plain pointer to it, so that the vehicle is
    // destroyed first.
    std::unique_ptr<btVehicleRaycaster> rays;
    std::unique_ptr<btRaycastVehicle> car;
    float steerAngle = 0; ///< radians at full steer

    Vehicle(engine::PhysicsWorld& p, btRigidBody& body)
        : physics(p), generation(p.generation()), chassis(&body) {}
    ~Vehicle() {
        // A changed generation means the world this vehicle was added to is gone, and there is
        // nothing left to remove it from.
        if (car && physics.generation() == generation) {
            physics.dynamics().world().removeAction(car.get());
        }
    }
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;
};

} // namespace detail

namespace {

constexpr int kWheels = 4;
constexpr float kGravity = 9.81f;

// Two keys for the same direction count once, and opposite directions cancel: W with Up gives 1, W
// with S gives 0.
float axis(const engine::Input& input, engine::Key negative1, engine::Key negative2,
           engine::Key positive1, engine::Key positive2) {
    float value = 0;
    if (input.key(positive1) || input.key(positive2)) {
        value += 1;
    }
    if (input.key(negative1) || input.key(negative2)) {
        value -= 1;
    }
    return value;
}

// Moves `value` towards zero by `amount`, stopping at zero.
float towardsRest(float value, float amount) {
    return value > 0 ? std::max(0.0f, value - amount) : std::min(0.0f, value + amount);
}

float sign(float v) {
    return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f;
}

} // namespace

// Defaulted here, where detail::Vehicle is complete; the header only declares it, and unique_ptr
// needs the whole type to destroy it.
CarController::CarController() = default;
CarController::~CarController() = default;

void CarController::setInput(float throttle, float steer) {
    override_ = Controls{std::clamp(throttle, -1.0f, 1.0f), std::clamp(steer, -1.0f, 1.0f)};
}

void CarController::onEnable() {
    body_ = kinematic ? nullptr : gameObject().getComponent<engine::Rigidbody>();
    // Remembered apart from the reference, so that a car whose body is destroyed later stops
    // stepping instead of falling into the kinematic model.
    physical_ = static_cast<bool>(body_);
    if (physical_ && parked) {
        return; // its body stands alone: nothing to do at the steps
    }
    physicsSteps_ =
        engine().fixedStep().connect([this](double dt) { physicsStep(static_cast<float>(dt)); });
}

void CarController::onDisable() {
    physicsSteps_.disconnect();
    vehicle_.reset();
    body_.reset();
}

float CarController::speed() const {
    if (const engine::Rigidbody* body = body_.get()) {
        return dot(body->velocity(), gameObject().rotation() * engine::Vector3{0, 0, 1});
    }
    return speed_;
}

CarController::Controls CarController::controls() const {
    if (override_) {
        return *override_;
    }
    if (!playerControlled) {
        return {std::clamp(aiThrottle, -1.0f, 1.0f), 0};
    }
    using engine::Key;
    const engine::Input& input = engine().input();
    return {axis(input, Key::S, Key::Down, Key::W, Key::Up),
            axis(input, Key::A, Key::Left, Key::D, Key::Right)};
}

float CarController::engineFactor() const {
    const DamageablePart* part = enginePart.get();
    return part != nullptr ? part->healthFraction() : 1.0f;
}

void CarController::physicsStep(float dt) {
    // A handler removed during this raise is still called once: skip it then.
    if (!isActiveAndEnabled()) {
        return;
    }
    if (physical_) {
        vehicleStep(controls());
    } else {
        kinematicStep(controls(), dt);
    }
}

// Sets vehicle_ only at the very end, so each early return leaves it null and vehicleStep tries
// again at the next step.
void CarController::makeVehicle() {
    vehicle_.reset();
    engine::Rigidbody* body = body_.get();
    btRigidBody* chassis = body != nullptr ? body->bulletBody() : nullptr;
    if (chassis == nullptr) {
        return; // no shape yet: the body has no Bullet body to carry wheels
    }
    if (wheels.size() != kWheels) {
        reportFault("needs 4 wheels (front left, front right, rear left, rear right), has " +
                    std::to_string(wheels.size()) + "; the car stands");
        return;
    }
    engine::PhysicsWorld& physics = engine().physics();
    auto v = std::make_unique<detail::Vehicle>(physics, *chassis);
    engine::detail::Dynamics& dynamics = physics.dynamics();
    if (const auto ground = dynamics.groundHeight()) {
        v->rays = std::make_unique<detail::FlatGroundRays>(*ground, *dynamics.groundObject());
    } else {
        v->rays = std::make_unique<detail::WorldRays>(dynamics.world(), *chassis);
    }
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = suspensionStiffness;
    // Bullet takes stiffness and damping per kg, where critical damping is 2 x sqrt(stiffness).
    // These are 0.3 of it while a spring shortens and 0.5 while it lengthens: at a stiffness of
    // 30, about 3.3 and 5.5.
    tuning.m_suspensionCompression = 0.3f * 2 * std::sqrt(suspensionStiffness);
    tuning.m_suspensionDamping = 0.5f * 2 * std::sqrt(suspensionStiffness);
    tuning.m_frictionSlip = wheelFriction;
    tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100;
    // Lets a single wheel carry up to four times the car's weight, as in a hard landing.
    tuning.m_maxSuspensionForce = chassis->getMass() * kGravity * 4;
    v->car = std::make_unique<btRaycastVehicle>(tuning, chassis, v->rays.get());
    v->car->setCoordinateSystem(0, 1, 2);
    // A sleeping body would not answer the wheels' forces, so a car at rest could not drive off.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    // Springs that hold the car's weight with its wheels where they are modelled.
    const float sag = kGravity / (kWheels * std::max(suspensionStiffness, 1.0f));
    const engine::Vector3 centre = body->massCentre();
    float wheelbase = 0;
    for (int i = 0; i < kWheels; ++i) {
        const engine::GameObject* wheel = wheels[static_cast<std::size_t>(i)].get();
        if (wheel == nullptr) {
            reportFault("wheel " + std::to_string(i + 1) + " is not set; the car stands");
            return;
        }
        // The spring's upper end, measured from the mass centre as Bullet does. With a rest length
        // of 0.3 and a sag of 0.08 it lies 0.22 m above the wheel's centre, so the loaded spring
        // puts the wheel back at its modelled place.
        const engine::Vector3 at =
            wheel->localPosition() + engine::Vector3{0, suspensionRestLength - sag, 0} - centre;
        btWheelInfo& info = v->car->addWheel(engine::detail::toBullet(at), {0, -1, 0}, {-1, 0, 0},
                                             suspensionRestLength, wheelRadius, tuning, i < 2);
        info.m_rollInfluence = 0.2f;
        // Mean z of the front pair less that of the rear: fronts at 1.3 and rears at -1.2 give
        // 2.5. The mass centre taken off each drops out.
        wheelbase = i < 2 ? wheelbase + at.z / 2 : wheelbase - at.z / 2;
    }
    // The angle that turns the car at turnRate at top speed (a bicycle's yaw rate is
    // speed x tan(angle) / wheelbase).
    const float rate = turnRate * std::numbers::pi_v<float> / 180;
    // With the default 90 degrees/s and 30 units/s, a wheelbase of 2.5 gives atan(1.571 x 2.5 /
    // 30), about 0.13 rad or 7.5 degrees.
    v->steerAngle = std::atan(rate * std::abs(wheelbase) / std::max(maxSpeed, 1.0f));
    dynamics.world().addAction(v->car.get());
    vehicle_ = std::move(v);
    wheelPoses_ = {};
    wheelsMoved_ = true;
}

void CarController::vehicleStep(const Controls& c) {
    engine::Rigidbody* body = body_.get();
    if (body == nullptr) {
        return; // its body was destroyed
    }
    // The generation is checked as well as the pointer, since a new world's body could lie at the
    // old one's address.
    if (!vehicle_ || vehicle_->chassis != body->bulletBody() ||
        vehicle_->generation != engine().physics().generation()) {
        makeVehicle();
        if (!vehicle_) {
            return;
        }
    }
    btRaycastVehicle& car = *vehicle_->car;
    // The wheels' objects show the turn and steer the wheels had before the frame's last step;
    // everyFrame turns them, once a frame whatever the number of steps.
    for (int i = 0; i < kWheels; ++i) {
        const btWheelInfo& info = car.getWheelInfo(i);
        WheelPose& pose = wheelPoses_[static_cast<std::size_t>(i)];
        if (pose.steering != info.m_steering || pose.rotation != info.m_rotation) {
            pose = {info.m_steering, info.m_rotation};
            wheelsMoved_ = true;
        }
    }

    const float mass = static_cast<float>(vehicle_->chassis->getMass());
    const float v = speed();
    const float dt = static_cast<float>(engine::Time::fixedDeltaTime());
    // Below 0.1 an opposite throttle counts as drive, so the car can pull away in the other
    // direction instead of braking against a tiny leftover speed.
    const bool braking = c.throttle * v < 0 && std::abs(v) > 0.1f;
    const float top = std::max(0.0f, maxSpeed);
    float push = 0;                           // N on each driven wheel
    float brake = drag * mass * dt / kWheels; // N·s each wheel may take off per step
    if (braking) {
        // For 1200 kg at full brake and a 0.02 s step this adds 1200 x 20 x 0.02 / 4 = 120 N·s a
        // wheel to the 6 of a drag of 1.
        brake += std::abs(c.throttle) * brakeDeceleration * mass * dt / kWheels;
    } else if (c.throttle != 0 && std::abs(v) < top) {
        const float accel = std::abs(c.throttle) * maxAcceleration * engineFactor() - drag;
        // Floored at zero, so an engine too weak to beat drag never pushes backwards. By default 8
        // - 1 = 7, which for 1200 kg is 4200 N on each rear wheel.
        push = sign(c.throttle) * std::max(0.0f, accel) * mass / 2;
    }
    for (int i = 0; i < kWheels; ++i) {
        // Written at every step, zeros included, because Bullet keeps the last force and brake it
        // was given.
        car.applyEngineForce(i >= 2 ? push : 0, i);
        car.setBrake(brake, i);
    }
    const float steering = c.steer * vehicle_->steerAngle;
    car.setSteeringValue(steering, 0);
    car.setSteeringValue(steering, 1);
}

void CarController::everyFrame() {
    if (!wheelsMoved_) {
        return;
    }
    wheelsMoved_ = false;
    constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
    // Bounded by both sizes, as the public wheel list may have changed since the vehicle was
    // built.
    for (std::size_t i = 0; i < wheels.size() && i < wheelPoses_.size(); ++i) {
        if (engine::GameObject* wheel = wheels[i].get()) {
            const WheelPose& pose = wheelPoses_[i];
            // The right-hand factor acts first: the wheel rolls about its axle, then steers.
            // Swapped, a steered wheel would tumble about the car's axis.
            wheel->setLocalRotation(
                engine::Quaternion::angleAxis(pose.steering * kDegrees, {0, 1, 0}) *
                engine::Quaternion::angleAxis(-pose.rotation * kDegrees, {1, 0, 0}));
        }
    }
}

void CarController::kinematicStep(const Controls& c, float dt) {
    const bool braking = c.throttle * speed_ < 0;
    if (braking) {
        // Stops at zero within the step: from 0.3, a full brake of 20 x 0.02 = 0.4 leaves 0, and
        // reverse drive starts at the next step.
        speed_ = towardsRest(speed_, std::abs(c.throttle) * brakeDeceleration * dt);
    } else {
        speed_ += c.throttle * maxAcceleration * engineFactor() * dt;
    }
    // Comes after the drive, so a throttle weaker than drag cannot start the car: 0.1 x 8 x 0.02 =
    // 0.016 is less than 0.02.
    speed_ = towardsRest(speed_, drag * dt);
    const float top = std::max(0.0f, maxSpeed);
    speed_ = std::clamp(speed_, -top, top);
    if (speed_ == 0) {
        return;
    }

    // Speed is non-zero here, so top is above zero.
    engine::GameObject& car = gameObject();
    // The ratio keeps its sign, which swaps the turn in reverse. At half speed and full steer a
    // step turns 90 x 0.5 x 0.02 = 0.9 degrees.
    const float degrees = c.steer * turnRate * (speed_ / top) * dt;
    if (degrees != 0) {
        // Multiplied from the left, the turn is about the world's up axis even when the car is
        // tilted.
        car.setRotation(engine::Quaternion::angleAxis(degrees, {0, 1, 0}) * car.rotation());
    }
    if (const engine::Quaternion rotation = car.rotation(); !(rotation == heading_.rotation)) {
        engine::Vector3 forward = rotation * engine::Vector3{0, 0, 1};
        forward.y = 0;
        heading_ = {rotation, forward.normalized()};
    }
    if (!(heading_.forward == engine::Vector3{})) {
        car.setPosition(car.position() + heading_.forward * (speed_ * dt));
    }
}

} // namespace vehicle
