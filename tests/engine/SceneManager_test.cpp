/*
 * Checks how scenes are loaded by name or build index, immediately or through an asynchronous
 * handle. The tests give the engine a build list of three small scenes, ask for a load, step the
 * engine and look at which scene is active. The request alone leaves the active scene in place.
 * The swap comes while stepping and destroys the old scene's objects, so references into that
 * scene do not outlast it.
 */
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

using engine::Engine;

namespace {

std::vector<engine::SceneDefinition> buildList() {
    auto scene = [](std::string name) {
        // The builder callback copies the name, because it is called after this lambda's parameter
        // is gone.
        return engine::SceneDefinition{
            name, [name](engine::SceneBuilder& b) { b.addRoot(name + "-root"); }};
    };
    return {scene("menu"), scene("level1"), scene("level2")};
}

class Loader : public engine::Component {
public:
    std::string_view typeName() const override { return "Loader"; }
    std::vector<bool> doneChecks;
    engine::Routine load(std::string name) {
        auto handle = engine().scenes().loadSceneAsync(name);
        // A refused name gives a null handle, and the routine then ends without noting a check.
        if (!handle) {
            co_return;
        }
        while (true) {
            doneChecks.push_back(handle->isDone());
            if (handle->isDone()) {
                co_return;
            }
            co_await engine::nextFrame();
        }
    }
};

} // namespace

TEST(SceneManager, AsyncLoadChecksHandleBeforeFirstYieldAndSwapsFramesLater) {
    Engine e;
    e.scenes().setBuildList(buildList());
    e.scenes().loadScene("menu");
    e.step();
    auto& loader = e.scenes().activeScene().find("menu-root")->addComponent<Loader>();
    loader.startRoutine(loader.load("level2"));
    EXPECT_EQ(loader.doneChecks, (std::vector<bool>{false}));
    int frames = 0;
    // The cap of 10 frames keeps a load that never finishes from hanging the test. The loader
    // belongs to the menu scene, so it is not touched after the swap.
    while (e.scenes().activeScene().name() == "menu" && frames < 10) {
        e.step();
        ++frames;
    }
    EXPECT_GT(frames, 1);
    EXPECT_EQ(e.scenes().activeScene().name(), "level2");
    EXPECT_EQ(e.scenes().activeScene().buildIndex(), 2);
    EXPECT_NE(e.scenes().activeScene().find("level2-root"), nullptr);
    EXPECT_EQ(e.scenes().activeScene().find("menu-root"), nullptr);
}

TEST(SceneManager, RefusedNamesGiveNoHandleAndAnErrorNamingTheScene) {
    Engine e;
    e.scenes().setBuildList(buildList());
    testing_support::LogCapture log(e.log());
    for (std::string name : {"", "Level1", "../menu", "nowhere"}) {
        EXPECT_EQ(e.scenes().loadSceneAsync(name), nullptr) << name;
        EXPECT_FALSE(e.scenes().loadScene(name)) << name;
    }
    EXPECT_FALSE(e.scenes().loadScene(3));
    EXPECT_FALSE(e.scenes().loadScene(-1));
    // Four names tried both ways plus two indices just outside 0 to 2 make 4 * 2 + 2 = 10. Entry 2
    // is the first error for the second name: 'Level1' is refused although 'level1' exists, so
    // case counts.
    EXPECT_EQ(log.messages(engine::LogLevel::Error).size(), 10u);
    EXPECT_NE(log.entries()[2].message.find("'Level1'"), std::string::npos);
    e.step();
    EXPECT_EQ(e.scenes().activeScene().buildIndex(), -1);
}

TEST(SceneManager, ImmediateLoadsByNameAndIndexSwapAtTheEndOfTheFrame) {
    struct Case {
        bool byName;
        std::string name;
        int index;
    };
    for (const Case& c :
         {Case{true, "level1", 1}, Case{false, "level2", 2}, Case{false, "menu", 0}}) {
        Engine e;
        e.scenes().setBuildList(buildList());
        if (c.byName) {
            EXPECT_TRUE(e.scenes().loadScene(c.name));
        } else {
            EXPECT_TRUE(e.scenes().loadScene(c.index));
        }
        EXPECT_EQ(e.scenes().activeScene().buildIndex(), -1);
        e.step();
        EXPECT_EQ(e.scenes().activeScene().name(), c.name);
        EXPECT_EQ(e.scenes().activeScene().buildIndex(), c.index);
    }
}

TEST(SceneManager, ReloadByBuildIndexMakesFreshObjects) {
    Engine e;
    e.scenes().setBuildList(buildList());
    e.scenes().loadScene("level1");
    e.step();
    engine::Ref<engine::GameObject> before(e.scenes().activeScene().find("level1-root"));
    e.scenes().loadScene(e.scenes().activeScene().buildIndex());
    e.step();
    // The Ref turns false once its object is gone. Comparing addresses would prove less, since a
    // new object can be given the old one's memory.
    EXPECT_FALSE(before);
    EXPECT_NE(e.scenes().activeScene().find("level1-root"), nullptr);
}
