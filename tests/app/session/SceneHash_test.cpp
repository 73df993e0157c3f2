#include "app/AppSession.hpp"
#include "app/console/ScenarioRunner.hpp"
#include "app/session/SceneHash.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/TempFolder.hpp"
#include "support/BundledContent.hpp"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

/// The scene's hash after every frame of one run of the scenario at `file`, from a fresh
/// install (no stored settings).
std::vector<std::uint64_t> frameHashes(const std::filesystem::path& file) {
    const engine::TempFolder folder("carcrash-scene-hash");
    AppSession s(folder.path() / "settings.txt");
    std::vector<std::uint64_t> hashes;
    engine::Engine& engine = s.session->engine();
    const engine::Connection record = engine.frameEnded().connect(
        [&hashes, &engine] { hashes.push_back(app::sceneHash(engine)); });
    std::ifstream script(file);
    EXPECT_EQ(app::runScenario(*s.interpreter, script, file.filename().string()), 0) << s.err.str();
    return hashes;
}

} // namespace

// Any nondeterminism shows at the frame it starts: the same scenario played twice goes through
// the same scene states, frame by frame.
TEST(SceneHash, EveryBundledScenarioPlaysTheSameWayTwice) {
    const std::filesystem::path folder = testing_support::bundledContent() / "scenarios";
    int scenarios = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".scn") {
            continue;
        }
        ++scenarios;
        SCOPED_TRACE(entry.path().filename().string());
        const auto first = frameHashes(entry.path());
        const auto second = frameHashes(entry.path());
        EXPECT_GT(first.size(), 10u);
        const auto [a, b] = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
        EXPECT_TRUE(a == first.end() && b == second.end())
            << "the runs part at frame " << (a - first.begin()) << " of " << first.size();
    }
    EXPECT_GT(scenarios, 0);
}

TEST(SceneHash, ChangesWhenAnObjectIsSwitchedOn) {
    AppSession s;
    engine::Engine& engine = s.session->engine();
    const std::uint64_t before = app::sceneHash(engine);
    EXPECT_EQ(app::sceneHash(engine), before);
    s.play({"click Canvas/ColourButton"}); // the colour panel comes on
    const std::uint64_t shown = app::sceneHash(engine);
    EXPECT_NE(shown, before);
}

// A run that parts from another only by how an object turned or how a body was dented has gone
// another way: the hash sees both.
TEST(SceneHash, SeesATurnAndADent) {
    engine::Engine engine;
    engine::GameObject& car = engine.createObject("car");
    auto& body = car.addComponent<engine::MeshRenderer>();
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh->indices = {0, 1, 2};
    body.mesh = mesh;
    const std::uint64_t start = app::sceneHash(engine);

    car.setRotation(engine::Quaternion::angleAxis(10, {0, 1, 0}));
    const std::uint64_t turned = app::sceneHash(engine);
    EXPECT_NE(turned, start);

    body.editMesh()->positions[0].z = -0.01f;
    const std::uint64_t dented = app::sceneHash(engine);
    EXPECT_NE(dented, turned);
    body.editMesh()->positions[0].z = -0.02f;
    EXPECT_NE(app::sceneHash(engine), dented) << "and each further dent";
}
