/*
 * Sets the physics' ground from the object's height, read once on enabling, and clears it again on
 * disabling.
 */
#include "platform/engine/physics/GroundPlane.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

namespace engine {

void GroundPlane::onEnable() {
    engine().physics().setGround(gameObject().position().y, &gameObject());
}

void GroundPlane::onDisable() {
    engine().physics().setGround(std::nullopt, nullptr);
}

} // namespace engine
