/*
 * Swaps an AI car's seated driver for its ragdoll when something other than an AI car touches it.
 */
#include "game/crash/RagdollAIYaratCS.hpp"

#include "platform/engine/Collider.hpp"

namespace game {

void RagdollAIYaratCS::triggerEnter(engine::Collider& other) {
    if (other.compareTag("AI")) {
        return;
    }
    // Each switch is checked separately, so one missing reference does not stop the others.
    if (require(surucuparca1, "surucuparca1")) {
        surucuparca1->setActive(false);
    }
    if (require(surucuparca2, "surucuparca2")) {
        surucuparca2->setActive(true);
    }
    if (require(prefab, "prefab")) {
        prefab->setActive(true);
    }
}

} // namespace game
