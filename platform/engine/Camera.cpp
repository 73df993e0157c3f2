/*
 * Keeps the camera listed in the engine's renderables from enabling until disabling.
 */
#include "platform/engine/Camera.hpp"

#include "platform/engine/Engine.hpp"

namespace engine {

void Camera::onEnable() {
    engine().renderables().add(*this);
}
void Camera::onDisable() {
    engine().renderables().remove(*this);
}

} // namespace engine
