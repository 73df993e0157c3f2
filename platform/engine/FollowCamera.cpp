#include "platform/engine/FollowCamera.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
/// How far in front of something in the way the camera stops, in metres.
constexpr float kClearance = 0.3f;
} // namespace

void FollowCamera::everyFrame() {
    const GameObject* target = engine().findWithTag(targetTag);
    if (target == nullptr) {
        return;
    }
    const float dt = engine().time().deltaTime();
    const double now = engine().time().time();
    Vector3 forward = target->rotation() * Vector3{0, 0, 1};
    forward.y = 0;
    forward = forward.length() > 1e-4f ? forward.normalized() : Vector3{0, 0, 1};

    // The target's motion since the last frame: backwards, or a sudden stop.
    if (placed_ && dt > 0) {
        const Vector3 moved = target->position() - lastTarget_;
        const float along = dot(moved, forward) / dt;
        if (along < -1) {
            facing_ = -1;
        } else if (along > 1) {
            facing_ = 1;
        }
        const float speed = moved.length() / dt;
        if (shake > 0 && (lastSpeed_ - speed) / dt > crashDeceleration) {
            shakeUntil_ = now + shakeSeconds;
        }
        lastSpeed_ = speed;
    }
    lastTarget_ = target->position();

    const Vector3 goal =
        target->position() - forward * (distance * facing_) + Vector3{0, height, 0};
    const float t = smoothing <= 0 || !placed_ ? 1.0f : std::clamp(dt * smoothing, 0.0f, 1.0f);
    GameObject& self = gameObject();
    Vector3 place = self.position() + (goal - self.position()) * t;
    // Something solid between the car and that place: the camera comes in past it.
    const Vector3 look = target->position() + Vector3{0, lookHeight, 0};
    const Vector3 sight = place - look;
    const float reach = sight.length();
    if (reach > kClearance) {
        if (const auto hit = engine().physics().raycast(look, place, target)) {
            place = look + sight * std::max(0.0f, hit->fraction - kClearance / reach);
        }
    }
    self.setPosition(place);
    self.lookAt(look);
    if (now < shakeUntil_ && shakeSeconds > 0) {
        // Two waves of unrelated periods across and up the view, fading to nothing.
        const float left = static_cast<float>((shakeUntil_ - now) / shakeSeconds);
        const float a = shake * left * left;
        const Vector3 right = self.rotation() * Vector3{1, 0, 0};
        const Vector3 up = self.rotation() * Vector3{0, 1, 0};
        place += right * (a * static_cast<float>(std::sin(now * 53.0))) +
                 up * (a * static_cast<float>(std::sin(now * 41.0 + 1.3)));
        self.setPosition(place);
    }
    placed_ = true;
}

} // namespace engine
