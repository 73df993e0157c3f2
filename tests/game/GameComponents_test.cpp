/*
 * Loads a small content folder for each case, with one game component on the object S, and
 * compares the faults of the load, message and position, with the expected list. loadFaults writes
 * the files, fills a registry, loads, and cuts the file path off each fault. One test covers
 * references that are missing, empty or rightly left out; the other covers two box corners that
 * must be in order on every axis. The expected columns are counted from the fixed layout of the
 * scene text, so a change to that layout moves them.
 */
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

// One component of the game on the object S, whose references lead to A (which carries what
// they need) and to the template Car. Its entry is line 4 of the scene, from column 9 on.
struct Case {
    const char* what;
    std::string entry;
    /// "line:column: message" of each fault of the load, in order; none when it loads.
    std::vector<std::string> faults;
};

std::vector<std::string> loadFaults(const Case& c) {
    scenedata_test::TempContent content;
    content.write("build.yaml", "scenes: [level]\n");
    content.write("assets.yaml", "sprites: [pic]\n");
    // The template that the CarSpawner cases name in carPrefabs; without it their "Car" would lead
    // nowhere.
    content.write("templates/cars.yaml", "templates:\n  - name: Car\n");
    content.write("scenes/level.yaml", std::string("objects:\n  - name: S\n    components:\n"
                                                   "      - ") +
                                           c.entry +
                                           "\n  - name: A\n    components: [AudioSource, "
                                           "Animator, Button]\n");
    // A's components and the entry under test are both looked up here, so the registry is filled
    // before the load.
    scenedata::Registry registry;
    scenedata::registerEngineComponents(registry);
    scenedata::registerPackageComponents(registry);
    game::registerGameComponents(registry);
    const auto loaded = scenedata::loadContent(content.dir(), registry);
    std::vector<std::string> faults;
    const std::string prefix = content.file("scenes/level.yaml") + ":";
    for (const auto& f : loaded.faults) {
        std::string text = f.text();
        // A search from the end limited to position 0 can match only at the start. A fault in
        // another file, such as the template's, is therefore noticed and not taken for one of the
        // scene.
        EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
        faults.push_back(text.substr(prefix.size()));
    }
    // A load gives either content or faults, never both and never neither.
    EXPECT_EQ(loaded.content == nullptr, !faults.empty());
    return faults;
}

// A missing field is reported at the component, 4:9, but an empty list entry at the entry itself.
// In "CarSpawner: {carPrefabs: [Car, ~]" the ~ is character 32, and 8 columns stand before the
// entry, hence 4:40.
TEST(GameComponents, ReferencesTheHeadersCallRequiredAreFaultsOfTheContentAtTheirPlace) {
    // Everything a car reaction needs except vfxListesi, which the case appends along with the
    // closing brace. These are 101 characters, so the ~ in "vfxListesi: [A, ~]" is character 118
    // and its column 126.
    const std::string crash = "RagdollYaratCs: {prefab: A, surucuparca1: A, surucuparca2: A, "
                              "airbag: A, patlamaSes: A, yanmaSes: A, ";
    const std::vector<Case> cases = {
        {"a car reaction with every reference but the engine, which only an AI car needs",
         "RagdollYaratCs: {prefab: A, surucuparca1: A, surucuparca2: A, airbag: A, vfxListesi: "
         "[A], patlamaSes: A, yanmaSes: A}",
         {}},
        {"a car reaction without its burning sound",
         "RagdollYaratCs: {prefab: A, surucuparca1: A, surucuparca2: A, airbag: A, vfxListesi: "
         "[], patlamaSes: A}",
         {"4:9: RagdollYaratCs needs field 'yanmaSes'"}},
        {"an empty effect entry",
         crash + "vfxListesi: [A, ~]}",
         {"4:126: field 'vfxListesi' of RagdollYaratCs is required and its entry 1 cannot be "
          "none"}},
        {"a driver swap with two of its three references",
         "RagdollAIYaratCS: {prefab: A, surucuparca1: A}",
         {"4:9: RagdollAIYaratCS needs field 'surucuparca2'"}},
        {"a release without its parent, which keeps the child in place",
         "DetachChildOnEnable: {parentObject: ~, childObject: A}",
         {}},
        {"a release with neither of its objects", "DetachChildOnEnable: {}", {}},
        {"a spawner's car left empty",
         "CarSpawner: {carPrefabs: [Car, ~], spawnPoint: A}",
         {"4:40: field 'carPrefabs' of CarSpawner is required and its entry 1 cannot be none"}},
        {"a spawner without its cars",
         "CarSpawner: {spawnPoint: A}",
         {"4:9: CarSpawner needs field 'carPrefabs'"}},
        {"a spawner with no cars, which the game reports itself",
         "CarSpawner: {carPrefabs: [], spawnPoint: A}",
         {}},
        {"a garage door without its animator",
         "GarajKapisiAcma",
         {"4:9: GarajKapisiAcma needs field 'sex'"}},
        {"a radio without its mute button",
         "SoundtrackManager: {audioClips: []}",
         {"4:9: SoundtrackManager needs field 'muteButton'"}},
        {"a radio with only its mute button", "SoundtrackManager: {muteButton: A}", {}},
        {"an intro player without its intro, which warns at run time", "StartSoundtrackSC", {}},
        {"a fixed loader without a panel, which loads all the same",
         "LevelManager: {gidilecekLevel: level}",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(loadFaults(c), c.faults);
    }
}

// A car is out of a box whose corners cross from its first frame.
TEST(GameComponents, RunEndBoundsWhoseCornersCrossAreAFaultNamingBothCorners) {
    // Equal corners count as crossed: in the first case only y fails, with 10 against 10. The
    // fault stands on the boundsMax value when the entry has one (column 77), otherwise on the
    // component (column 9), where 400 is compared with the default 300.
    const std::vector<Case> cases = {
        {"run-end bounds whose corners cross on one axis",
         "RunEndConditions: {runEnd: A, boundsMin: [-10, 10, -10], boundsMax: [10, 10, 10]}",
         {"4:77: S: RunEndConditions.boundsMin [-10, 10, -10] is not below boundsMax [10, 10, "
          "10] on every axis, so the run ends at once"}},
        {"run-end bounds below the default upper corner they leave out",
         "RunEndConditions: {runEnd: A, boundsMin: [-10, 400, -10]}",
         {"4:9: S: RunEndConditions.boundsMin [-10, 400, -10] is not below boundsMax [300, 300, "
          "1800] on every axis, so the run ends at once"}},
        {"run-end bounds that hold a box",
         "RunEndConditions: {runEnd: A, boundsMax: [1, 1, 1]}",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(loadFaults(c), c.faults);
    }
}

} // namespace
