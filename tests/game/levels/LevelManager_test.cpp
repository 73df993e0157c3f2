/*
 * Presses LevelManager's button method on a small menu scene and watches the panels, the routine
 * count and the active scene. Menu registers the build list, requests the menu scene and steps
 * once, so a test starts with live loaders. The test then calls LevelGit, checks what changed
 * inside that call, and runs ten frames so that a requested swap can finish.
 * LevelSecSC::gidilecekLevel is static and outlives a test's engine, so the test that sets it also
 * resets it.
 */
#include "game/levels/LevelManager.hpp"
#include "game/levels/LevelSecSC.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/LogCapture.hpp"
#include "support/Probe.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using engine::Engine;
using engine::GameObject;
using engine::Ref;
using game::LevelManager;
using game::LevelSecSC;

namespace {

/// A menu with two fixed loaders, for "desert" and "city", each behind its own hidden panel.
struct Menu {
    Engine e;
    std::vector<Ref<LevelManager>> loaders;
    std::vector<Ref<GameObject>> panels;

    // The scene callback captures `this` and fills both vectors when the scene is built, so a Menu
    // must stay at the address where it was constructed.
    explicit Menu(std::vector<std::string> names, bool withPanels = true) {
        e.scenes().setBuildList(
            {{"menu",
              [this, names, withPanels](engine::SceneBuilder& b) {
                  for (const auto& name : names) {
                      auto& loader = b.addRoot("play " + name).addComponent<LevelManager>();
                      loader.gidilecekLevel = name;
                      if (withPanels) {
                          GameObject& panel = b.addRoot("loading " + name);
                          panel.setActive(false);
                          loader.yuklemePaneli = panel;
                          panels.emplace_back(panel);
                      }
                      loaders.emplace_back(loader);
                  }
              }},
             {"desert", {}},
             {"city", {}}});
        e.scenes().loadScene("menu");
        // The scene swap happens in this step; indexing `loaders` before it would read an empty
        // vector.
        e.step();
    }
    std::string activeScene() { return e.scenes().activeScene().name(); }
};

} // namespace

TEST(LevelManager, EachOfTwoLoadersLoadsItsOwnSceneAndLeavesThePickersName) {
    const std::vector<std::string> names{"desert", "city"};
    for (std::size_t pressed = 0; pressed < names.size(); ++pressed) {
        // "snow" is neither a loader's name nor in this build list, so a loader that took the
        // picker's name would never reach the expected scene.
        LevelSecSC::gidilecekLevel = "snow";
        Menu m(names);
        m.loaders[pressed]->LevelGit();
        EXPECT_TRUE(m.panels[pressed]->activeSelf());
        // With two loaders, 1 - pressed is the other one: 0 gives 1 and 1 gives 0.
        EXPECT_FALSE(m.panels[1 - pressed]->activeSelf());
        EXPECT_EQ(m.loaders[pressed]->routineCount(), 1u);
        m.e.run(10);
        EXPECT_EQ(m.activeScene(), names[pressed]);
        EXPECT_EQ(LevelSecSC::gidilecekLevel, "snow");
    }
    LevelSecSC::gidilecekLevel.reset();
}

TEST(LevelManager, WithoutALoadingPanelTheSceneLoadsAllTheSame) {
    Menu m({"city"}, false);
    testing_support::LogCapture log(m.e.log());
    m.loaders[0]->LevelGit();
    m.e.run(10);
    EXPECT_EQ(m.activeScene(), "city");
    EXPECT_TRUE(log.entries().empty());
}

TEST(LevelManager, SceneNotInTheBuildIsReportedByTheEngineAndTheMenuRemains) {
    Menu m({"moon"});
    testing_support::LogCapture log(m.e.log());
    m.loaders[0]->LevelGit();
    // A refused load leaves no routine waiting, unlike the accepted load above, whose count is 1
    // at this point.
    EXPECT_EQ(m.loaders[0]->routineCount(), 0u);
    m.e.run(10);
    EXPECT_EQ(m.activeScene(), "menu");
    EXPECT_TRUE(m.panels[0]->activeSelf());
    EXPECT_EQ(log.messages(engine::LogLevel::Error),
              std::vector<std::string>{
                  "Scene 'moon' couldn't be loaded because it is not in the build list"});
}

TEST(LevelManager, ThePanelIsShownBeforeTheLoadIsBegun) {
    std::vector<std::string> journal; // outlives the engine, whose teardown still writes to it
    Menu m({"desert"});
    // Starts empty, so a hook that never ran fails the comparison with false below.
    std::optional<bool> loadPendingAtShow;
    auto& probe = m.panels[0]->addComponent<testing_support::Probe>(journal);
    // The hook runs while LevelGit is switching the panel on, which is the one moment when the
    // order of showing and loading can be seen.
    probe.atEnable = [&](testing_support::Probe&) {
        loadPendingAtShow = m.e.scenes().loadPending();
    };
    m.loaders[0]->LevelGit();
    EXPECT_EQ(loadPendingAtShow, false) << "the panel came up before the load began";
    EXPECT_TRUE(m.e.scenes().loadPending());
}
