#include "platform/vehicle/CarController.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Math.hpp"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {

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

} // namespace

void CarController::setInput(float throttle, float steer) {
    override_ = Controls{std::clamp(throttle, -1.0f, 1.0f), std::clamp(steer, -1.0f, 1.0f)};
}

void CarController::onEnable() {
    physicsSteps_ =
        engine().fixedStep().connect([this](double dt) { physicsStep(static_cast<float>(dt)); });
}

void CarController::onDisable() {
    physicsSteps_.disconnect();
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
    const Controls c = controls();
    const bool braking = c.throttle * speed_ < 0;
    if (braking) {
        speed_ = towardsRest(speed_, std::abs(c.throttle) * brakeDeceleration * dt);
    } else {
        speed_ += c.throttle * maxAcceleration * engineFactor() * dt;
    }
    speed_ = towardsRest(speed_, drag * dt);
    const float top = std::max(0.0f, maxSpeed);
    speed_ = std::clamp(speed_, -top, top);
    if (speed_ == 0) {
        return;
    }

    // Speed is non-zero here, so top is above zero.
    engine::GameObject& car = gameObject();
    const float degrees = c.steer * turnRate * (speed_ / top) * dt;
    if (degrees != 0) {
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
