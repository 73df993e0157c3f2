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
    /// Each fault as "file:line:column: message", files under the content folder, in order.
    std::vector<std::string> faults = {};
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

    std::vector<std::string> got;
    const std::string folder = content.file("");
    for (const auto& f : game::checkWiring(*loaded.content)) {
        std::string text = f.text();
        for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder)) {
            text.erase(at, folder.size());
        }
        got.push_back(text);
    }
    EXPECT_EQ(got, w.faults);
}

const std::string consequence =
    " in the carousel; the car chosen in the garage is the car at the same index here";
const std::string carousel = "the garage's carousel (Garage in scenes/menu.yaml:5:35)";
const std::string placedInLevel2 = " (the template Rig, placed in scenes/level2.yaml:2:5)";

// Each fault stands on the value that is wrong: the list item of the car that differs (the
// list when the car is missing there), the picture; in the template's file for level2's rig.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentWiring,
    testing::Values(
        Wiring{.name = "Agree"},
        // The car added to the garage only: choosing it fails in both levels.
        Wiring{.name = "CarAddedToTheGarageOnly",
               .carousel = "[Sedan, Hatchback, Bus, Truck]",
               .faults = {"scenes/level1.yaml:5:34: Level: CarSpawner.carPrefabs differs from " +
                              carousel + " at car 3: no car here, 'Truck'" + consequence,
                          "templates/all.yaml:11:38: Rig/Spawner: CarSpawner.carPrefabs differs "
                          "from " +
                              carousel + " at car 3: no car here, 'Truck'" + consequence +
                              placedInLevel2}},
        Wiring{.name = "OtherOrder",
               .level1Cars = "[Sedan, Bus, Hatchback]",
               .faults = {"scenes/level1.yaml:5:42: Level: CarSpawner.carPrefabs differs from " +
                          carousel + " at car 1: 'Bus' here, 'Hatchback'" + consequence}},
        Wiring{.name = "ExtraCarInALevel",
               .level2Cars = "[Sedan, Hatchback, Bus, Truck]",
               .faults = {"templates/all.yaml:11:62: Rig/Spawner: CarSpawner.carPrefabs differs "
                          "from " +
                          carousel + " at car 3: 'Truck' here, no car" + consequence +
                          placedInLevel2}},
        // A sprite of the content that is no scene: the play button would load nothing.
        Wiring{.name = "PictureOfNoScene",
               .pictures = "[level1, snow, level2]",
               .faults = {"scenes/menu.yaml:6:45: Garage: LevelSecSC.resimListesi[1] shows "
                          "'snow', which names no scene of the build list (build.yaml), so "
                          "playing it loads nothing"}},
        Wiring{.name = "FixedLevelOfNoScene",
               .fixedLevel = "garage",
               .faults = {"templates/all.yaml:15:44: Rig/Back: LevelManager.gidilecekLevel "
                          "'garage' names no scene of the build list (build.yaml), so its button "
                          "loads nothing" +
                          placedInLevel2}}),
    [](const auto& info) { return info.param.name; });

} // namespace
