/*
 * Shows a panel, then polls a scene load once per frame until it is done.
 */
#include "game/levels/LoadBehindPanel.hpp"

namespace game {

// Panel and name are taken by value so that they live in the coroutine's own frame across
// suspensions.
engine::Routine loadBehindPanel(engine::Engine& engine, engine::Ref<engine::GameObject> panel,
                                std::string sceneName) {
    if (panel) {
        panel->setActive(true);
    }
    const auto load = engine.scenes().loadSceneAsync(sceneName);
    while (load && !load->isDone()) {
        co_await engine::nextFrame();
    }
}

} // namespace game
