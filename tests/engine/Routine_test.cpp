#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <cmath>
#include <gtest/gtest.h>

using engine::Engine;
using engine::GameObject;
using engine::Routine;

namespace {

class Runner : public engine::Component {
public:
    std::string_view typeName() const override { return "Runner"; }
    std::vector<std::string> log;
    std::uint64_t resumedFrame = 0;
    double resumedReal = 0;

    Routine frames(int n) {
        log.push_back("start");
        for (int i = 0; i < n; ++i) {
            co_await engine::nextFrame();
            log.push_back("frame " + std::to_string(engine().time().frameCount()));
        }
        log.push_back("end");
    }
    Routine sleeper(double seconds) {
        co_await engine::waitSeconds(seconds);
        resumedFrame = engine().time().frameCount();
        resumedReal = engine().time().realTime();
        log.push_back("woke");
    }
    Routine parent() {
        log.push_back("parent");
        startRoutine(frames(1));
        log.push_back("parent after start");
        co_return;
    }
};

} // namespace

TEST(Routine, FirstStepRunsInsideTheStartCall) {
    Engine e;
    auto& r = e.createObject("o").addComponent<Runner>();
    r.startRoutine(r.frames(2));
    EXPECT_EQ(r.log, (std::vector<std::string>{"start"}));
    e.step();
    EXPECT_EQ(r.log, (std::vector<std::string>{"start", "frame 1"}));
    e.step();
    EXPECT_EQ(r.log, (std::vector<std::string>{"start", "frame 1", "frame 2", "end"}));
    EXPECT_EQ(r.routineCount(), 0u);
    EXPECT_EQ(e.routines().count(), 0u);
}

TEST(Routine, CreatedRoutineDoesNothingUntilStarted) {
    Engine e;
    auto& r = e.createObject("o").addComponent<Runner>();
    { Routine unused = r.frames(1); }
    EXPECT_TRUE(r.log.empty());
}

TEST(Routine, RoutineMayStartAnother) {
    Engine e;
    auto& r = e.createObject("o").addComponent<Runner>();
    r.startRoutine(r.parent());
    EXPECT_EQ(r.log, (std::vector<std::string>{"parent", "start", "parent after start"}));
    e.step();
    EXPECT_EQ(r.log.back(), "end");
}

TEST(Routine, WaitUnderSlowMotionLastsScaledTime) {
    Engine e;
    e.time().setTimeScale(0.6f);
    auto& r = e.createObject("o").addComponent<Runner>();
    r.startRoutine(r.sleeper(10.0));
    e.runFor(20.0);
    ASSERT_EQ(r.log, (std::vector<std::string>{"woke"}));
    EXPECT_NEAR(r.resumedReal, 10.0 / 0.6, 1.0 / 60.0 + 1e-9);
}

TEST(Routine, WaitEndsAtTheFirstFrameThatReachesTheDeadline) {
    Engine e;
    auto& r = e.createObject("o").addComponent<Runner>();
    r.startRoutine(r.sleeper(0.5));
    e.run(29);
    EXPECT_TRUE(r.log.empty());
    e.run(2);
    EXPECT_EQ(r.resumedFrame, 30u);
}

TEST(Routine, RoutinesEndWithTheirObject) {
    Engine e;
    GameObject& o = e.createObject("o");
    auto& r = o.addComponent<Runner>();
    r.startRoutine(r.frames(100));
    r.startRoutine(r.sleeper(1));
    e.step();
    o.destroy();
    e.step();
    EXPECT_EQ(e.routines().count(), 0u);
    e.run(100); // nothing resumes a freed routine
}

TEST(Routine, RoutinesEndAcrossASceneChange) {
    Engine e;
    Runner* runner = nullptr;
    e.scenes().setBuildList(
        {{"a", [&](engine::SceneBuilder& b) { runner = &b.addRoot("o").addComponent<Runner>(); }},
         {"b", nullptr}});
    e.scenes().loadScene("a");
    e.step();
    runner->startRoutine(runner->frames(1000));
    e.run(3);
    EXPECT_EQ(e.routines().count(), 1u);
    e.scenes().loadScene("b");
    e.step();
    EXPECT_EQ(e.routines().count(), 0u);
    EXPECT_EQ(e.scenes().activeScene().name(), "b");
}
