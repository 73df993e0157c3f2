/*
 * Reads the active scene's name at each enable and may deactivate its object from within that
 * callback.
 */
#include "game/props/OnenableOFFRESSC.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

void OnenableOFFRESSC::onEnable() {
    if (engine().scenes().activeScene().name() == "menu") {
        gameObject().setActive(false);
    }
}

} // namespace game
