/*
 * Moves its object around a target in a circle computed afresh each frame. `lookUpDisplay`
 * classifies what is on display, and both the radius and the speed are chosen from that result.
 * The radius is smoothed in `startRotationDistance_`, which the first frame seeds, while the angle
 * is derived from total time and keeps no state.
 */
#include "game/garage/AutoRotateCamera.hpp"

#include "game/PlayerCar.hpp"
#include "platform/engine/Engine.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

void AutoRotateCamera::onFirstFrame() {
    startRotationDistance_ = targetRotationDistance_ = GetRotationDistance();
}

void AutoRotateCamera::everyFrame() {
    if (!require(targetObject, "targetObject")) {
        setEnabled(false);
        return;
    }
    const float d = GetRotationDistance();
    targetRotationDistance_ = d;
    // At 60 frames per second and a speed of 2, t is about 0.033, so a gap of 12 units closes by
    // 0.4 in one frame. The upper limit of 1 keeps a long frame from overshooting.
    const float t = std::clamp(engine().time().deltaTime() * distanceChangeSpeed, 0.0f, 1.0f);
    startRotationDistance_ += (d - startRotationDistance_) * t;

    const engine::Vector3 p = targetObject->position();
    // At 5 degrees per second, 18 s gives 90 degrees, which puts the camera on the target's -X
    // side.
    const double theta =
        engine().time().time() * static_cast<double>(GetRotationSpeed()) * std::numbers::pi / 180;
    const float r = startRotationDistance_;
    gameObject().setPosition(p + engine::Vector3(-r * static_cast<float>(std::sin(theta)), 0,
                                                 -r * static_cast<float>(std::cos(theta))));
    gameObject().lookAt(p);
}

AutoRotateCamera::OnDisplay AutoRotateCamera::lookUpDisplay() const {
    const engine::GameObject* player = engine().findWithTag(playerTag);
    if (player == nullptr) {
        return OnDisplay::Nothing;
    }
    const auto& children = player->children();
    const bool bus = std::any_of(children.begin(), children.end(), [](const auto& child) {
        return !child->isDestroyed() && child->compareTag("bus");
    });
    return bus ? OnDisplay::Bus : OnDisplay::Car;
}

float AutoRotateCamera::GetRotationDistance() const {
    switch (lookUpDisplay()) {
    case OnDisplay::Bus:
        return busDistance;
    case OnDisplay::Car:
        return playerDistance;
    case OnDisplay::Nothing:
        break;
    }
    return noPlayerDistance;
}

float AutoRotateCamera::GetRotationSpeed() const {
    return lookUpDisplay() == OnDisplay::Bus ? busRotationSpeed : playerRotationSpeed;
}

} // namespace game
