/*
 * Instantiates, on creation, the template that the shared `CarSelector::carIndex` points to.
 */
#include "game/levels/CarSpawner.hpp"

#include "game/garage/CarSelector.hpp"
#include "platform/engine/Engine.hpp"

#include <string>

namespace game {

void CarSpawner::onCreation() {
    SpawnCar();
}

void CarSpawner::SpawnCar() {
    const int index = CarSelector::carIndex;
    // The index was chosen against the carousel's list, so it is checked against this one's size:
    // index 3 is refused when there are three cars here.
    if (index < 0 || index >= static_cast<int>(carPrefabs.size())) {
        engine().log().error("Invalid carIndex: " + std::to_string(index));
        return;
    }
    const engine::TemplateRef& templ = carPrefabs[static_cast<std::size_t>(index)];
    if (!require(templ, "carPrefabs") || !require(spawnPoint, "spawnPoint")) {
        return;
    }
    engine().instantiate(*templ, spawnPoint->position(), spawnPoint->rotation());
}

} // namespace game
