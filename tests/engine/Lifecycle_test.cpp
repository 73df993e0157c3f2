/*
 * Pins down when and in what order a component's hooks run as its object is created, enabled,
 * disabled, stepped and destroyed. Probe components write "name:hook" entries into a journal owned
 * by the test, and the tests compare that journal, whole or filtered by name, after each stretch
 * of frames. Objects arrive by three routes: a loaded scene, a template, or direct creation on the
 * engine. The last test follows the component's stage instead, through one long chain of moves.
 */
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/Probe.hpp"

#include <functional>
#include <gtest/gtest.h>

using engine::Engine;
using engine::GameObject;
using engine::ObjectTemplate;
using engine::Stage;
using testing_support::Probe;

namespace {

using Journal = std::vector<std::string>;

// Keeps the entries of one probe in journal order and strips the name, so "b:enable" becomes
// "enable" for name "b".
std::vector<std::string> hooksOf(const Journal& j, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& e : j) {
        // rfind with position 0 can match at the start alone, which makes it a prefix test; the
        // colon keeps "a" from matching an entry of "ab".
        if (e.rfind(name + ":", 0) == 0) {
            out.push_back(e.substr(name.size() + 1));
        }
    }
    return out;
}

engine::SceneDefinition sceneWith(std::string name, Journal& j, std::vector<std::string> probes,
                                  bool secondInactive = false) {
    // The builder runs later, when the scene is loaded, so the names are captured by value. The
    // journal is captured by reference and must outlive the engine's use of the scene.
    return {std::move(name), [&j, probes, secondInactive](engine::SceneBuilder& b) {
                for (std::size_t i = 0; i < probes.size(); ++i) {
                    GameObject& o = b.addRoot(probes[i]);
                    o.addComponent<Probe>(j, probes[i]);
                    if (secondInactive && i == 1) {
                        // This comes after the probe is added, yet the probe gets no enable hook:
                        // in a scene the hooks wait until the builder has finished.
                        o.setActive(false);
                    }
                }
            }};
}

} // namespace

TEST(Lifecycle, LoadedSceneCreatesAllBeforeAnyFirstFrame) {
    Journal j;
    Engine e;
    e.scenes().setBuildList({sceneWith("level", j, {"a", "b", "c"})});
    e.scenes().loadScene("level");
    e.step(); // the swap happens at the end of this frame
    EXPECT_EQ(
        j, (Journal{"a:creation", "a:enable", "b:creation", "b:enable", "c:creation", "c:enable"}));
    j.clear();
    e.step();
    // Every first frame, then the every-frame calls (first frames come before every frame).
    ASSERT_EQ(j.size(), 6u);
    // Dropping two characters removes the one-letter name and its colon, so longer probe names
    // would break this check. The order among the three objects is left open here.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(j[static_cast<std::size_t>(i)].substr(2), "firstFrame");
    }
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(j[static_cast<std::size_t>(i)].substr(2), "everyFrame");
    }
}

TEST(Lifecycle, InactiveObjectIsCreatedButNotEnabledUntilActivated) {
    Journal j;
    Engine e;
    e.scenes().setBuildList({sceneWith("level", j, {"a", "b"}, true)});
    e.scenes().loadScene("level");
    e.run(3);
    EXPECT_EQ(hooksOf(j, "b"), (Journal{"creation"}));
    // Activation runs the enable hook inside the call, while the first frame waits for the next
    // step.
    e.scenes().activeScene().find("b")->setActive(true);
    EXPECT_EQ(hooksOf(j, "b"), (Journal{"creation", "enable"}));
    e.step();
    EXPECT_EQ(hooksOf(j, "b"), (Journal{"creation", "enable", "firstFrame", "everyFrame"}));
}

TEST(Lifecycle, InstantiateDuringFrameRunsCreationInsideAndFirstFrameNextFrame) {
    Journal j;
    Engine e;
    ObjectTemplate templ("car", [&j](GameObject& root) { root.addComponent<Probe>(j, "car"); });
    GameObject& spawner = e.createObject("spawner");
    auto& p = spawner.addComponent<Probe>(j, "spawner");
    std::size_t sizeAfterInstantiate = 0;
    // Setting the callback after addComponent is early enough, because the first-frame hook does
    // not run before a step.
    p.atFirstFrame = [&](Probe&) {
        e.instantiate(templ, {1, 2, 3}, {});
        // Recording the size right after the call proves that creation and enable ran inside
        // instantiate, not later in the frame.
        sizeAfterInstantiate = j.size();
    };
    e.step();
    EXPECT_EQ(j[sizeAfterInstantiate - 2], "car:creation");
    EXPECT_EQ(j[sizeAfterInstantiate - 1], "car:enable");
    EXPECT_EQ(hooksOf(j, "car"), (Journal{"creation", "enable"}));
    e.step();
    EXPECT_EQ(hooksOf(j, "car"), (Journal{"creation", "enable", "firstFrame", "everyFrame"}));
    ASSERT_NE(e.scenes().activeScene().find("car"), nullptr);
    EXPECT_EQ(e.scenes().activeScene().find("car")->position(), (engine::Vector3{1, 2, 3}));
}

TEST(Lifecycle, DisableAndEnableFollowTheHierarchy) {
    Journal j;
    Engine e;
    GameObject& parent = e.createObject("parent");
    GameObject& child = parent.createChild("child");
    child.addComponent<Probe>(j, "child");
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    // The parent is already inactive, so this changes the child's own flag and runs no hook.
    // Reactivating the parent then leaves the child inactive, and the enable hook runs only once
    // the child's flag is set again.
    child.setActive(false);
    parent.setActive(true);
    EXPECT_FALSE(child.activeInHierarchy());
    child.setActive(true);
    EXPECT_EQ(hooksOf(j, "child"), (Journal{"creation", "enable", "disable", "enable"}));
}

TEST(Lifecycle, HookThatDeactivatesItsOwnObjectOnEnable) {
    Journal j;
    Engine e;
    ObjectTemplate templ("t", [&j](GameObject& root) {
        auto& p = root.addComponent<Probe>(j, "self");
        // The callback is in place before any hook runs, since a template's hooks start after its
        // builder returns. Deactivating here gives "self" its disable hook at once and stops
        // "other", next in line, from being enabled.
        p.atEnable = [](Probe& self) { self.gameObject().setActive(false); };
        root.addComponent<Probe>(j, "other");
    });
    GameObject& o = e.instantiate(templ, {}, {});
    EXPECT_FALSE(o.activeSelf());
    EXPECT_EQ(hooksOf(j, "self"), (Journal{"creation", "enable", "disable"}));
    EXPECT_EQ(hooksOf(j, "other"), (Journal{"creation"}));
    // Further frames must add nothing: a component disabled before its first frame does not get
    // one.
    e.run(2);
    EXPECT_EQ(hooksOf(j, "self"), (Journal{"creation", "enable", "disable"}));
}

TEST(Lifecycle, ComponentWithoutEveryFrameIsVisitedOnceAtMost) {
    Journal j;
    Engine e;
    GameObject& o = e.createObject("o");
    o.addComponent<testing_support::Quiet>();
    o.addComponent<Probe>(j, "p");
    e.run(5);
    EXPECT_EQ(hooksOf(j, "p").size(), 3u + 5u); // creation, enable, first frame, 5 frames
}

TEST(Lifecycle, DisabledComponentGetsNoFirstFrameUntilEnabled) {
    Journal j;
    Engine e;
    GameObject& o = e.createObject("o");
    auto& p = o.addComponent<Probe>(j, "p");
    // The object is live, so adding the probe already ran creation and enable; this adds a disable
    // before the first frame could run.
    p.setEnabled(false);
    e.run(2);
    EXPECT_EQ(hooksOf(j, "p"), (Journal{"creation", "enable", "disable"}));
    p.setEnabled(true);
    e.step();
    EXPECT_EQ(hooksOf(j, "p"),
              (Journal{"creation", "enable", "disable", "enable", "firstFrame", "everyFrame"}));
}

TEST(Lifecycle, StageFollowsEveryMove) {
    Journal j;
    Engine e;
    Probe* probe = nullptr;
    // The pointer is taken inside the builder, the one place where the component can be seen
    // before it goes live.
    ObjectTemplate templ("t", [&](GameObject& root) {
        probe = &root.addComponent<Probe>(j, "p");
        EXPECT_EQ(probe->stage(), Stage::Attached); // not live yet: no hook has run
    });
    GameObject& o = e.instantiate(templ, {}, {});
    // Holding a shared pointer lets the stage still be read after the engine has torn the object
    // down.
    const auto keep = probe->shared_from_this(); // outlives the teardown
    struct Move {
        const char* what;
        std::function<void()> act;
        Stage after;
    };
    // Each move starts from the stage the previous one left, so the order matters. Being disabled
    // leads back to Created before the first frame has run, but to Paused after it; likewise
    // enabling leads to Enabled or to Running.
    const Move moves[] = {
        {"instantiated", [] {}, Stage::Enabled},
        {"switched off", [&] { probe->setEnabled(false); }, Stage::Created},
        {"switched on", [&] { probe->setEnabled(true); }, Stage::Enabled},
        {"a frame: one first frame, though enabled twice", [&] { e.step(); }, Stage::Running},
        {"its object deactivated", [&] { o.setActive(false); }, Stage::Paused},
        {"switched off while inactive", [&] { probe->setEnabled(false); }, Stage::Paused},
        {"switched on while inactive", [&] { probe->setEnabled(true); }, Stage::Paused},
        {"its object activated", [&] { o.setActive(true); }, Stage::Running},
        {"destroyed: absent, torn down later", [&] { o.destroy(); }, Stage::Running},
        {"the frame ends", [&] { e.step(); }, Stage::Destroyed},
        {"switched on after its end", [&] { probe->setEnabled(true); }, Stage::Destroyed},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        m.act();
        EXPECT_EQ(probe->stage(), m.after);
    }
    EXPECT_TRUE(probe->isDestroyed());
    // Switching the component while its object is inactive leaves no entry. Nor does the step that
    // tears it down add an everyFrame, although the stage still read Running when that step began.
    EXPECT_EQ(hooksOf(j, "p"), (Journal{"creation", "enable", "disable", "enable", "firstFrame",
                                        "everyFrame", "disable", "enable", "disable", "destroy"}));
}
