/*
 * Sends both trigger callbacks through one setter that keeps no count of colliders, so the latest
 * event decides the animator's bool.
 */
#include "game/props/GarajKapisiAcma.hpp"

#include "platform/engine/Engine.hpp"

namespace game {

void GarajKapisiAcma::triggerStay(engine::Collider& /*other*/) {
    setDoor(true);
}

void GarajKapisiAcma::triggerExit(engine::Collider& /*other*/) {
    setDoor(false);
}

void GarajKapisiAcma::setDoor(bool open) {
    engine().log().info("sex");
    if (require(sex, "sex")) {
        sex->setBool("yavak", open);
    }
}

} // namespace game
