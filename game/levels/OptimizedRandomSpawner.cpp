/*
 * Draws distinct template indices at random, then instantiates them at the spawn points in draw
 * order.
 */
#include "game/levels/OptimizedRandomSpawner.hpp"

#include "platform/engine/Engine.hpp"

#include <algorithm>

namespace game {

void OptimizedRandomSpawner::onFirstFrame() {
    // The draw loop relies on this check: with fewer than `spawnCount` templates it could never
    // collect enough distinct indices and would not end.
    if (std::ssize(prefabs) < spawnCount || std::ssize(spawnPoints) < spawnCount) {
        engine().log().error("Insufficient prefabs or spawn points provided.");
        return;
    }
    std::vector<int> chosen; // in the order first drawn
    while (std::ssize(chosen) < spawnCount) {
        const int i = engine().random().range(0, static_cast<int>(prefabs.size()));
        // Draws of 4, 4, 1, 0 leave 4, 1, 0, so template 1 goes to spawn point 1.
        if (std::find(chosen.begin(), chosen.end(), i) == chosen.end()) {
            chosen.push_back(i);
        }
    }
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        const auto& templ = prefabs[static_cast<std::size_t>(chosen[k])];
        const auto& point = spawnPoints[k];
        if (require(templ, "prefabs") && require(point, "spawnPoints")) {
            engine().instantiate(*templ, point->position(), point->rotation());
        }
    }
}

} // namespace game
