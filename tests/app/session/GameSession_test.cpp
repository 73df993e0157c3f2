#include "app/session/GameSession.hpp"
#include "platform/engine/TempFolder.hpp"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Each of the game's spawners places its templates as soon as it starts: one whose list names
// its own template would recurse, or grow a frame at a time, until memory runs out.
TEST(GameSession, CheckRefusesASpawnerThatPlacesItsOwnTemplate) {
    const std::pair<const char*, const char*> spawners[] = {
        {"CarSpawner: {carPrefabs: [Loop], spawnPoint: Loop}", "CarSpawner.carPrefabs"},
        {"RandomSpawnerSC: {objectsToSpawn: [Loop], spawnPoints: [Loop]}",
         "RandomSpawnerSC.objectsToSpawn"},
        {"OptimizedRandomSpawner: {prefabs: [Loop], spawnPoints: [Loop]}",
         "OptimizedRandomSpawner.prefabs"},
        {"CarSelector: {carPrefabs: [Loop], carDisplayTransform: Loop}", "CarSelector.carPrefabs"},
    };
    for (const auto& [component, field] : spawners) {
        SCOPED_TRACE(field);
        engine::TempFolder content("carcrash-session");
        write(content.path() / "build.yaml", "scenes: [menu]\n");
        write(content.path() / "scenes" / "menu.yaml", "objects:\n  - template: Loop\n");
        write(content.path() / "templates" / "loop.yaml",
              "templates:\n  - name: Loop\n    components:\n      - " + std::string(component) +
                  "\n");
        const auto faults = app::GameSession::check(content.path()).faults;
        ASSERT_EQ(faults.size(), 1u) << faults.at(0).text();
        EXPECT_EQ(faults[0].text(),
                  (content.path() / "templates" / "loop.yaml").string() +
                      ":2:11: template 'Loop' places itself: Loop -> Loop (through " + field + ")");
    }
}

} // namespace
