/*
 * Moves a part to the scene root when its holder is switched on.
 */
#include "game/crash/DetachChildOnEnable.hpp"

namespace game {

void DetachChildOnEnable::onEnable() {
    if (!childObject || !parentObject) {
        return;
    }
    DetachChildFromParent();
}

void DetachChildOnEnable::DetachChildFromParent() {
    // The true keeps the world pose.
    childObject->setParent(nullptr, true);
}

} // namespace game
