/*
 * Tells of crashes and run ends by looking at the active scene after each frame. `watch` resets
 * what has been told and connects to the engine; `afterFrame` then compares the scene with
 * `crashed_` and `runEnd_` and sends each new event to `sink_` once.
 */
#include "app/report/Narrator.hpp"

#include "app/session/GameState.hpp"
#include "app/session/SceneWalk.hpp"
#include "game/ads/VelmarAds.hpp"

#include <algorithm>

namespace app {

namespace {

std::string crashText(const game::RagdollYaratCs& car) {
    const std::string name = car.gameObject().path();
    if (car.isAI) {
        return name + " crashed: its driver is thrown about, its engine dies, it burns on";
    }
    return "the player's car " + name + " crashed: the driver is thrown about" +
           (car.airbagAcma ? ", the airbag opens" : "") + ", it burns for 10 s";
}

std::string runEndText(const game::VelmarAds& screen) {
    const auto names = [](const engine::Ref<engine::GameObject>& a,
                          const engine::Ref<engine::GameObject>& b) {
        // A button reference that leads nowhere shows as `?`, so the line is still told.
        return (a ? a->name() : std::string("?")) + " and " + (b ? b->name() : std::string("?"));
    };
    if (offersAdBreak(screen)) {
        return "the run is over; this run end offers the ad break: " +
               names(screen.restartBtnAds, screen.menuBtnAds) + " show an ad first";
    }
    return "the run is over; the run end offers " + names(screen.restartBtn, screen.menuBtn);
}

} // namespace

void Narrator::watch(engine::Engine& engine) {
    crashed_.clear();
    runEnd_ = RunEnd::None;
    // The handler keeps `this` and a reference to the engine, so both must be alive whenever it
    // fires.
    frames_ = engine.frameEnded().connect([this, &engine] { afterFrame(engine); });
}

void Narrator::afterFrame(engine::Engine& engine) {
    // References to cars that are gone test false and are dropped, so the list does not grow from
    // scene to scene.
    std::erase_if(crashed_, [](const auto& car) { return !car; });
    const engine::Scene& scene = engine.scenes().activeScene();
    for (game::RagdollYaratCs* car : componentsInScene<game::RagdollYaratCs>(scene)) {
        const bool told = std::any_of(crashed_.begin(), crashed_.end(),
                                      [car](const auto& c) { return c.get() == car; });
        // A car stays triggered on later frames, so without the `told` test its crash would be
        // repeated each frame.
        if (car->hasTriggered() && !told) {
            crashed_.emplace_back(*car);
            sink_(engine.time().frameCount(), engine.time().time(), crashText(*car));
        }
    }
    const game::VelmarAds* screen = runEndScreen(scene);
    // The screen chooses its buttons at its first frame, the frame after it appears.
    if (screen == nullptr) {
        // A screen first seen at frame 100 is told at frame 101. Once it is gone the state starts
        // over, so the next run end is told too.
        runEnd_ = RunEnd::None;
    } else if (runEnd_ == RunEnd::None) {
        runEnd_ = RunEnd::Appeared;
    } else if (runEnd_ == RunEnd::Appeared) {
        runEnd_ = RunEnd::Told;
        sink_(engine.time().frameCount(), engine.time().time(), runEndText(*screen));
    }
}

} // namespace app
