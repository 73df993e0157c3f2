#include "game/crash/DetachChildOnEnable.hpp"

namespace game {

void DetachChildOnEnable::onEnable() {
    // Both are tested, so that each one missing is reported.
    const bool child = require(childObject, "childObject");
    const bool parent = require(parentObject, "parentObject");
    if (!child || !parent) {
        return;
    }
    DetachChildFromParent();
}

void DetachChildOnEnable::DetachChildFromParent() {
    childObject->setParent(nullptr, true);
}

} // namespace game
