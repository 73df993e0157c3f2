/*
 * Starts `loadBehindPanel` as a routine of this component, handing it a copy of the configured
 * name.
 */
#include "game/levels/LevelManager.hpp"

#include "game/levels/LoadBehindPanel.hpp"

namespace game {

void LevelManager::LevelGit() {
    startRoutine(AsenkronSahneYukle(gidilecekLevel));
}

engine::Routine LevelManager::AsenkronSahneYukle(std::string sceneName) {
    return loadBehindPanel(engine(), yuklemePaneli, std::move(sceneName));
}

} // namespace game
