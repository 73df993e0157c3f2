/*
 * Checks the wanted count against both lists at creation, then draws from working copies that
 * shrink by one entry per object. Editing only lowers the count to fit the spawn points.
 */
#include "game/levels/RandomSpawnerSC.hpp"

#include "platform/engine/Engine.hpp"

namespace game {

void RandomSpawnerSC::onCreation() {
    // std::ssize is signed, so a count of -1 compares as less than the size instead of turning
    // into a huge unsigned number.
    if (numberOfObjectsToSpawn > std::ssize(spawnPoints)) {
        engine().log().error("Yeterli spawn noktas\xEF\xBF\xBD yok!");
        return;
    }
    if (std::ssize(objectsToSpawn) < numberOfObjectsToSpawn) {
        engine().log().error("Yeterli say\xEF\xBF\xBD"
                             "da farkl\xEF\xBF\xBD obje yok!");
        return;
    }
    SpawnObjects();
}

void RandomSpawnerSC::onEdit() {
    if (numberOfObjectsToSpawn > std::ssize(spawnPoints)) {
        numberOfObjectsToSpawn = static_cast<int>(spawnPoints.size());
    }
}

void RandomSpawnerSC::SpawnObjects() {
    auto templates = objectsToSpawn;
    auto points = spawnPoints;
    for (int k = 0; k < numberOfObjectsToSpawn; ++k) {
        const int p = engine().random().range(0, static_cast<int>(points.size()));
        const int t = engine().random().range(0, static_cast<int>(templates.size()));
        const auto& point = points[static_cast<std::size_t>(p)];
        const auto& templ = templates[static_cast<std::size_t>(t)];
        if (require(point, "spawnPoints") && require(templ, "objectsToSpawn")) {
            engine().instantiate(*templ, point->position(), point->rotation());
        }
        // Erasing comes last because `point` and `templ` refer into these vectors. A pair that
        // failed `require` is used up too.
        points.erase(points.begin() + p);
        templates.erase(templates.begin() + t);
    }
}

} // namespace game
