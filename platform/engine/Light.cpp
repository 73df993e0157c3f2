/*
 * Adds a light to the engine's renderables when it is enabled and takes it out when it is
 * disabled.
 */
#include "platform/engine/Light.hpp"

#include "platform/engine/Engine.hpp"

namespace engine {

void Light::onEnable() {
    engine().renderables().add(*this);
}
void Light::onDisable() {
    engine().renderables().remove(*this);
}

} // namespace engine
