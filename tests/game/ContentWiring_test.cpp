#include "game/ContentWiring.hpp"
#include "game/GameComponents.hpp"
#include "platform/scenedata/ContentLoader.hpp"
#include "platform/scenedata/EngineComponents.hpp"
#include "platform/scenedata/PackageComponents.hpp"
#include "platform/scenedata/Registry.hpp"
#include "scenedata/TempContent.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A garage and two levels; each case changes the lists that must agree.
struct Wiring {
    std::string name;
    std::string carousel = "[Sedan, Hatchback, Bus]";
    std::string pictures = "[level1, level2]";
    std::string level1Cars = "[Sedan, Hatchback, Bus]";
    std::string level2Cars = "[Sedan, Hatchback, Bus]";
    std::string fixedLevel = "menu";
    /// (file under the content folder, message) of each fault, in order.
    std::vector<std::pair<std::string, std::string>> faults = {};
};

void PrintTo(const Wiring& w, std::ostream* os) {
    *os << w.name;
}

std::string menu(const Wiring& w) {
    return R"(
objects:
  - name: Garage
    components:
      - CarSelector: {carPrefabs: )" +
           w.carousel + R"(, carDisplayTransform: Stand}
      - LevelSecSC: {resimListesi: )" +
           w.pictures + R"(, gosterilecekResim: Picture}
  - name: Stand
  - name: Picture
    components: [Image]
)";
}

std::string level1(const std::string& cars) {
    return R"(
objects:
  - name: Level
    components:
      - CarSpawner: {carPrefabs: )" +
           cars + R"(, spawnPoint: Spawn}
  - name: Spawn
)";
}

// level2 places its spawner and its way back through a template, as a shared rig would.
constexpr const char* kLevel2 = "objects:\n  - template: Rig\n";

std::string templates(const Wiring& w) {
    return R"(
templates:
  - name: Sedan
  - name: Hatchback
  - name: Bus
  - name: Truck
  - name: Rig
    children:
      - name: Spawner
        components:
          - CarSpawner: {carPrefabs: )" +
           w.level2Cars + R"(, spawnPoint: Rig/Spawn}
      - name: Spawn
      - name: Back
        components:
          - LevelManager: {gidilecekLevel: )" +
           w.fixedLevel + "}\n";
}

class ContentWiring : public testing::TestWithParam<Wiring> {};

TEST_P(ContentWiring, CarouselAndSpawnersAgreeAndPicturesNameScenes) {
    const Wiring& w = GetParam();
    scenedata_test::TempContent content;
    content.write("build.yaml", "scenes: [menu, level1, level2]\n");
    content.write("assets.yaml", "sprites: [level1, level2, snow]\n");
    content.write("templates/all.yaml", templates(w));
    content.write("scenes/menu.yaml", menu(w));
    content.write("scenes/level1.yaml", level1(w.level1Cars));
    content.write("scenes/level2.yaml", kLevel2);
    scenedata::Registry registry;
    scenedata::registerEngineComponents(registry);
    scenedata::registerPackageComponents(registry);
    game::registerGameComponents(registry);
    const auto loaded = scenedata::loadContent(content.dir(), registry);
    ASSERT_TRUE(loaded.content) << loaded.faults.front().text();

    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& f : game::checkWiring(*loaded.content)) {
        EXPECT_EQ(f.line, 0);
        got.emplace_back(f.file, f.message);
    }
    auto expected = w.faults;
    for (auto& [file, message] : expected) {
        file = content.file(file);
        const auto at = message.find("MENU");
        if (at != std::string::npos) {
            message.replace(at, 4, content.file("scenes/menu.yaml"));
        }
    }
    EXPECT_EQ(got, expected);
}

const std::string consequence =
    " in the carousel; the car chosen in the garage is the car at the same index here";

INSTANTIATE_TEST_SUITE_P(
    Content, ContentWiring,
    testing::Values(
        Wiring{.name = "Agree"},
        // The car added to the garage only: choosing it fails in both levels.
        Wiring{.name = "CarAddedToTheGarageOnly",
               .carousel = "[Sedan, Hatchback, Bus, Truck]",
               .faults = {{"scenes/level1.yaml",
                           "Level: CarSpawner.carPrefabs differs from the garage's carousel "
                           "(MENU: Garage) at car 3: no car here, 'Truck'" +
                               consequence},
                          {"scenes/level2.yaml",
                           "Rig/Spawner: CarSpawner.carPrefabs differs from the garage's "
                           "carousel (MENU: Garage) at car 3: no car here, 'Truck'" +
                               consequence}}},
        Wiring{.name = "OtherOrder",
               .level1Cars = "[Sedan, Bus, Hatchback]",
               .faults = {{"scenes/level1.yaml",
                           "Level: CarSpawner.carPrefabs differs from the garage's carousel "
                           "(MENU: Garage) at car 1: 'Bus' here, 'Hatchback'" +
                               consequence}}},
        Wiring{.name = "ExtraCarInALevel",
               .level2Cars = "[Sedan, Hatchback, Bus, Truck]",
               .faults = {{"scenes/level2.yaml",
                           "Rig/Spawner: CarSpawner.carPrefabs differs from the garage's "
                           "carousel (MENU: Garage) at car 3: 'Truck' here, no car" +
                               consequence}}},
        Wiring{.name = "NoneInALevel",
               .level1Cars = "[Sedan, ~, Bus]",
               .faults = {{"scenes/level1.yaml",
                           "Level: CarSpawner.carPrefabs differs from the garage's carousel "
                           "(MENU: Garage) at car 1: none here, 'Hatchback'" +
                               consequence}}},
        // A sprite of the content that is no scene: the play button would load nothing.
        Wiring{.name = "PictureOfNoScene",
               .pictures = "[level1, snow, level2]",
               .faults = {{"scenes/menu.yaml",
                           "Garage: LevelSecSC.resimListesi[1] shows 'snow', which names no "
                           "scene of the build list (build.yaml), so playing it loads "
                           "nothing"}}},
        Wiring{.name = "FixedLevelOfNoScene",
               .fixedLevel = "garage",
               .faults = {{"scenes/level2.yaml",
                           "Rig/Back: LevelManager.gidilecekLevel 'garage' names no scene of "
                           "the build list (build.yaml), so its button loads nothing"}}}),
    [](const auto& info) { return info.param.name; });

} // namespace
