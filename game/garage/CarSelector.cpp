/*
 * Keeps one car instance on a stand in step with the shared `carIndex`. The two step methods
 * change the index with wrap-around and then call `DisplayCar`, which replaces the instance. The
 * first frame calls it with the index left by an earlier scene, if there was one.
 */
#include "game/garage/CarSelector.hpp"

#include "platform/engine/Engine.hpp"

#include <string>

namespace game {

void CarSelector::onFirstFrame() {
    engine().time().setTimeScale(1);
    if (carPrefabs.empty()) {
        reportFault("carPrefabs is empty; no car to show");
        return;
    }
    DisplayCar();
}

void CarSelector::NextCar() {
    if (carPrefabs.empty()) {
        return;
    }
    carIndex = (carIndex + 1) % count();
    DisplayCar();
}

void CarSelector::PreviousCar() {
    if (carPrefabs.empty()) {
        return;
    }
    // With three cars, stepping back from 0 gives -1, which becomes 2.
    carIndex = carIndex - 1;
    if (carIndex < 0) {
        carIndex = count() - 1;
    }
    DisplayCar();
}

void CarSelector::DisplayCar() {
    // The old car goes before the checks, so a failed one leaves the stand without a car that
    // contradicts the index.
    if (currentCar_) {
        engine().destroy(*currentCar_);
    }
    // The index outlives the scene; a garage with fewer cars than the last one must not read
    // past its own array.
    if (carIndex < 0 || carIndex >= count()) {
        reportFault("carIndex " + std::to_string(carIndex) + " is outside carPrefabs (" +
                    std::to_string(count()) + " cars); no car to show");
        return;
    }
    const engine::TemplateRef& templ = carPrefabs[static_cast<std::size_t>(carIndex)];
    if (!require(templ, "carPrefabs") || !require(carDisplayTransform, "carDisplayTransform")) {
        return;
    }
    currentCar_ = engine().instantiate(*templ, carDisplayTransform->position(),
                                       carDisplayTransform->rotation());
}

} // namespace game
