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
/// Speed along the target's forward, in units a second, under which it neither goes forwards
/// nor backwards.
constexpr float kRolling = 1;
} // namespace

void FollowCamera::onEnable() {
    steps_ = engine().fixedStep().connect([this](double dt) { stepped_ += dt; });
}

void FollowCamera::onDisable() {
    steps_.disconnect();
    placed_ = false;
}

void FollowCamera::measure(const GameObject& target, Vector3 forward) {
    if (!placed_) {
        lastTarget_ = target.position();
        stepped_ = 0;
        return;
    }
    if (stepped_ <= 0) {
        return; // no physics step this frame: nothing has moved
    }
    const float dt = static_cast<float>(stepped_);
    const Vector3 moved = target.position() - lastTarget_;
    lastTarget_ = target.position();
    stepped_ = 0;

    const float along = dot(moved, forward) / dt;
    if (along > kRolling) {
        facing_ = 1;
    }
    if (along < -kRolling) {
        // Driven backwards gains speed; knocked backwards only loses it.
        const float back = -along;
        slowestBack_ = slowestBack_ < 0 ? back : std::min(slowestBack_, back);
        if (back - slowestBack_ > reverseGain) {
            facing_ = -1;
        }
    } else {
        slowestBack_ = -1;
    }
    const float speed = moved.length() / dt;
    if (shake > 0 && (lastSpeed_ - speed) / dt > crashDeceleration) {
        shakeUntil_ = engine().time().time() + shakeSeconds;
    }
    lastSpeed_ = speed;
}

Vector3 FollowCamera::clearPlace(const GameObject& target, Vector3 look, Vector3 place) {
    PhysicsWorld& physics = engine().physics();
    // The farthest clear point from the look point towards `to`, or `to` itself.
    const auto reach = [&](Vector3 to) {
        const Vector3 sight = to - look;
        const float length = sight.length();
        if (length <= kClearance) {
            return to;
        }
        const auto hit = physics.raycast(look, to, &target);
        return hit ? look + sight * std::max(0.0f, hit->fraction - kClearance / length) : to;
    };
    const Vector3 clear = reach(place);
    if ((clear - look).length() >= std::min(closest, (place - look).length())) {
        return clear;
    }
    // Too close to see the target whole: over its top, a little to the side it was on, looking
    // down at it.
    Vector3 side = place - look;
    side.y = 0;
    side = side.length() > 1e-4f ? side.normalized() : Vector3{};
    const Vector3 above = reach(look + Vector3{0, std::max(closest, height), 0} + side);
    return (above - look).length() > (clear - look).length() ? above : clear;
}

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
    measure(*target, forward);

    const Vector3 goal =
        target->position() - forward * (distance * facing_) + Vector3{0, height, 0};
    const float t = smoothing <= 0 || !placed_ ? 1.0f : std::clamp(dt * smoothing, 0.0f, 1.0f);
    GameObject& self = gameObject();
    const Vector3 look = target->position() + Vector3{0, lookHeight, 0};
    Vector3 place = clearPlace(*target, look, self.position() + (goal - self.position()) * t);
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
