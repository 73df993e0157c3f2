#include "platform/engine/FollowCamera.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <algorithm>

namespace engine {

void FollowCamera::everyFrame() {
    const GameObject* target = engine().findWithTag(targetTag);
    if (target == nullptr) {
        return;
    }
    Vector3 back = -(target->rotation() * Vector3{0, 0, 1});
    back.y = 0;
    back = back.length() > 1e-4f ? back.normalized() : Vector3{0, 0, -1};
    const Vector3 goal = target->position() + back * distance + Vector3{0, height, 0};
    const float t = smoothing <= 0 || !placed_
                        ? 1.0f
                        : std::clamp(engine().time().deltaTime() * smoothing, 0.0f, 1.0f);
    GameObject& self = gameObject();
    self.setPosition(self.position() + (goal - self.position()) * t);
    self.lookAt(target->position() + Vector3{0, lookHeight, 0});
    placed_ = true;
}

} // namespace engine
