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
    /// What the Sedan template says of itself beside its name.
    std::string sedan = "tag: Player, layer: 8";
    /// The layers the AI car reacts to.
    std::string aiLayers = "[8]";
    /// The scene level1's Restart button loads.
    std::string restart = "level1";
    /// The loose part's release in level1.
    std::string release = "{parentObject: Spawn, childObject: Spawn}";
    /// Each fault as "file:line:column: message", files under the content folder, in order.
    std::vector<std::string> faults = {};
    std::vector<std::string> warnings = {};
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

// level1 has a run end whose plain Restart button loads a scene by name.
std::string level1(const Wiring& w) {
    return R"(
objects:
  - name: Level
    components:
      - CarSpawner: {carPrefabs: )" +
           w.level1Cars + R"(, spawnPoint: Spawn}
      - DetachChildOnEnable: )" +
           w.release + R"(
  - name: Spawn
  - name: RunEnd
    components:
      - VelmarAds: {adloader: Ads, restartBtn: Restart, menuBtn: Menu, restartBtnAds: Restart,
                    menuBtnAds: Menu}
  - name: Ads
    components: [InterstitialAd]
  - name: Restart
    components:
      - Button: {onClick: [{loadScene: )" +
           w.restart + R"(}]}
  - name: Menu
    components:
      - Button: {onClick: [{loadScene: menu}]}
  - name: Ends
    components:
      - RunEndConditions: {runEnd: RunEnd, boundsMin: [-10, -10, -10], boundsMax: [10, 10, 10]}
)";
}

// level2 places its spawner and its way back through a template, as a shared rig would.
constexpr const char* kLevel2 = "objects:\n  - template: Rig\n";

std::string templates(const Wiring& w) {
    return R"(
templates:
  - {name: Sedan, )" +
           w.sedan + R"(}
  - {name: Hatchback, tag: Player, layer: 8}
  - {name: Bus, tag: Player, layer: 8}
  - {name: Truck, tag: Player, layer: 8}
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
           w.fixedLevel + R"(}
  - name: Traffic
    components:
      - AudioSource
      - RagdollYaratCs: {prefab: Traffic, surucuparca1: Traffic, surucuparca2: Traffic,
                         airbag: Traffic, vfxListesi: [], patlamaSes: Traffic, yanmaSes: Traffic,
                         isAI: true, tetiklemeKatmanlari: )" +
           w.aiLayers + "}\n";
}

class ContentWiring : public testing::TestWithParam<Wiring> {};

TEST_P(ContentWiring, CarouselAndSpawnersAgreeAndPicturesNameScenes) {
    const Wiring& w = GetParam();
    scenedata_test::TempContent content;
    content.write("build.yaml", "scenes: [menu, level1, level2]\n");
    content.write("assets.yaml", "sprites: [level1, level2, snow]\n");
    content.write("templates/all.yaml", templates(w));
    content.write("scenes/menu.yaml", menu(w));
    content.write("scenes/level1.yaml", level1(w));
    content.write("scenes/level2.yaml", kLevel2);
    scenedata::Registry registry;
    scenedata::registerEngineComponents(registry);
    scenedata::registerPackageComponents(registry);
    game::registerGameComponents(registry);
    const auto loaded = scenedata::loadContent(content.dir(), registry);
    ASSERT_TRUE(loaded.content) << loaded.faults.front().text();

    const std::string folder = content.file("");
    const auto texts = [&folder](const std::vector<scenedata::Diagnostic>& diagnostics) {
        std::vector<std::string> out;
        for (const auto& d : diagnostics) {
            std::string text = d.text();
            for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder)) {
                text.erase(at, folder.size());
            }
            out.push_back(text);
        }
        return out;
    };
    const auto report = game::checkWiring(*loaded.content);
    EXPECT_EQ(texts(report.faults), w.faults);
    EXPECT_EQ(texts(report.warnings), w.warnings);
}

const std::string consequence =
    " in the carousel; the car chosen in the garage is the car at the same index here";
const std::string carousel = "the garage's carousel (Garage in scenes/menu.yaml:5:35)";
const std::string ofTheCarousel =
    " (a car of Garage CarSelector.carPrefabs in scenes/menu.yaml:5:35)";

// The fault of a car template at `place` in templates/all.yaml whose layer the AI car ignores.
std::string ignoredByAi(const std::string& place, const std::string& car, int layer) {
    return "templates/all.yaml:" + place + ": " + car + ": the car is on layer " +
           std::to_string(layer) +
           ", which the AI car's RagdollYaratCs.tetiklemeKatmanlari (Traffic in "
           "templates/all.yaml:19:9) does not name, so AI cars never react to it" +
           ofTheCarousel;
}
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
                          placedInLevel2}},
        // A car added by copying a template's name but none of its tag and layer.
        Wiring{.name = "CarWithoutItsTagAndLayer",
               .sedan = "tag: Untagged",
               .faults = {"templates/all.yaml:3:5: Sedan: the car's tag is 'Untagged', not "
                          "'Player': the game finds the player's car by that tag, so this one "
                          "could not be driven, followed by the camera or crash" +
                              ofTheCarousel,
                          ignoredByAi("3:5", "Sedan", 0)}},
        Wiring{.name = "AiCarsReactToAnotherLayer",
               .aiLayers = "[9]",
               .faults = {ignoredByAi("5:5", "Bus", 8), ignoredByAi("4:5", "Hatchback", 8),
                          ignoredByAi("3:5", "Sedan", 8)}},
        // level1 copied from level2 keeps restarting level2.
        Wiring{.name = "RestartOfACopiedLevel",
               .restart = "level2",
               .warnings = {"scenes/level1.yaml:16:28: Restart: the Restart button of the run end "
                            "(RunEnd VelmarAds.restartBtn) loads 'level2', not its own scene "
                            "'level1'"}},
        Wiring{.name = "ReleaseWithoutItsObjects",
               .release = "{childObject: Spawn}",
               .warnings = {"scenes/level1.yaml:6:9: Level: DetachChildOnEnable.parentObject "
                            "is not set, so the enable releases nothing"}}),
    [](const auto& info) { return info.param.name; });

} // namespace
