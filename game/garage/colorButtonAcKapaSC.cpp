/*
 * Toggles a panel from a remembered flag, which a missing panel leaves unchanged.
 */
#include "game/garage/colorButtonAcKapaSC.hpp"

namespace game {

void colorButtonAcKapaSC::PaneliAcKapa() {
    if (!require(panel, "panel")) {
        return;
    }
    panelAcik_ = !panelAcik_;
    panel->setActive(panelAcik_);
}

} // namespace game
