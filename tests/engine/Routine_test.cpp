/*
 * Checks when coroutine routines start, wait, resume and end. Runner's coroutines leave notes in a
 * log, and the tests compare them with the expected order and frame numbers. Calling a Runner
 * method creates a routine; it runs once handed to startRoutine or to the engine's scheduler, and
 * moves on as the engine steps frames. Several tests depend on which routine was started first, so
 * the order of the start calls is part of their setup. The parameterised cases check wait lengths
 * at different frame lengths and time scales.
 */
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/LogCapture.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

using engine::Engine;
using engine::EngineConfig;
using engine::GameObject;
using engine::Routine;
using Lines = std::vector<std::string>;

namespace {

class Runner : public engine::Component {
public:
    std::string_view typeName() const override { return "Runner"; }
    std::vector<std::string> log;
    std::uint64_t resumedFrame = 0;
    double resumedReal = 0;

    // The start note comes before the first co_await, so it lands inside the start call; with n =
    // 0 the routine also finishes there, without waiting.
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
        // Both clocks are read after the wait, so they tell when the routine woke and stay 0 while
        // it sleeps.
        resumedFrame = engine().time().frameCount();
        resumedReal = engine().time().realTime();
        log.push_back("woke");
    }
    Routine parent() {
        log.push_back("parent");
        // The nested routine runs up to its first wait before this call returns, which puts its
        // "start" between the two parent notes.
        startRoutine(frames(1));
        log.push_back("parent after start");
        // With no co_await in the body, this co_return is what makes the function a coroutine.
        co_return;
    }

    // Points at this Runner's own log until a test redirects it. The log it points at has to
    // outlive the routines that write notes.
    Lines* journal = &log; // where the named routines note when they wake
    void note(const std::string& what) {
        journal->push_back(what + "@" + std::to_string(engine().time().frameCount()));
    }
    // The name is taken by value because the coroutine resumes after the call has returned; a
    // reference to the caller's temporary string would dangle by then.
    Routine named(std::string name, double seconds) {
        co_await engine::waitSeconds(seconds);
        note(name);
    }
    Routine namedFrames(std::string name, int n) {
        for (int i = 0; i < n; ++i) {
            co_await engine::nextFrame();
        }
        note(name);
    }
    Routine frameThenSleep(std::string name, double seconds) {
        co_await engine::nextFrame();
        co_await engine::waitSeconds(seconds);
        note(name);
    }
    /// Wakes, starts `started` for the same length, then sleeps that length again itself.
    Routine wakeAndStart(std::string name, double seconds, std::string started) {
        co_await engine::waitSeconds(seconds);
        note(name);
        // The started routine begins its wait inside this call, ahead of the wait on the next
        // line, so of the two equal deadlines its own is set first.
        startRoutine(named(started, seconds));
        co_await engine::waitSeconds(seconds);
        note(name);
    }
    // The coroutine holds a mere reference, so the victim must still exist when the nth frame
    // comes.
    Routine destroyAfter(int n, GameObject& victim) {
        for (int i = 0; i < n; ++i) {
            co_await engine::nextFrame();
        }
        victim.destroy();
    }
    Routine failAfter(int n) {
        for (int i = 0; i < n; ++i) {
            co_await engine::nextFrame();
        }
        throw std::runtime_error("out of fuel");
    }
    // Read when stopTargetAfter resumes, not when it starts, so it may be set after that routine
    // was started as long as a wait lies between.
    engine::RoutineScheduler::Id target;
    Routine stopTargetAfter(int n) {
        for (int i = 0; i < n; ++i) {
            co_await engine::nextFrame();
        }
        engine().routines().stop(target);
    }
};

/// Frames of a quarter second: summed frame times are exact.
EngineConfig quarterSecondFrames() {
    EngineConfig config;
    // A quarter is a power of two: four frames make exactly 1.0, and a deadline can fall precisely
    // on a frame.
    config.realStep = 0.25;
    return config;
}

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
    // The component's count and the engine's both drop to 0 in the frame in which the coroutine
    // runs off its end.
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
    // 10 s of game time at scale 0.6 take 10 / 0.6 = 16.67 s of real time; the tolerance allows
    // for one frame of 1/60 s.
    EXPECT_NEAR(r.resumedReal, 10.0 / 0.6, 1.0 / 60.0 + 1e-9);
}

TEST(Routine, WaitEndsAtTheFirstFrameThatReachesTheDeadline) {
    Engine e;
    auto& r = e.createObject("o").addComponent<Runner>();
    r.startRoutine(r.sleeper(0.5));
    // 0.5 s is 30 frames of 1/60 s, so after 29 the routine still sleeps. Two more are run, and
    // the recorded 30 shows that it woke in the first of them.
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
    // The pointer is good only while scene a lives, so the test does not use it once b has been
    // loaded.
    runner->startRoutine(runner->frames(1000));
    e.run(3);
    EXPECT_EQ(e.routines().count(), 1u);
    e.scenes().loadScene("b");
    e.step();
    EXPECT_EQ(e.routines().count(), 0u);
    EXPECT_EQ(e.scenes().activeScene().name(), "b");
}

TEST(Routine, DueRoutinesResumeFrameWaitsFirstThenByDeadlineThenByStart) {
    Engine e(quarterSecondFrames());
    auto& r = e.createObject("o").addComponent<Runner>();
    // The last waits of A to E all end at 1.0 s, which is frame 4. F waits for frames and goes
    // first; the timed ones follow in the order their last waits began: A and C at 0 s, D at 0.25
    // s, E and then B at 0.5 s. B was started before C yet comes last, because its second wait
    // began later.
    r.startRoutine(r.named("A", 1.0));
    r.startRoutine(r.wakeAndStart("B", 0.5, "E")); // E and B's second wait begin at 0.5 s
    r.startRoutine(r.named("C", 1.0));
    r.startRoutine(r.frameThenSleep("D", 0.75)); // begins its wait at 0.25 s
    r.startRoutine(r.namedFrames("F", 4));
    e.run(5);
    EXPECT_EQ(r.log, (Lines{"B@2", "F@4", "A@4", "C@4", "D@4", "E@4", "B@4"}));
}

TEST(Routine, WaitsHoldWhileTimeStandsStill) {
    Engine e(quarterSecondFrames());
    auto& r = e.createObject("o").addComponent<Runner>();
    r.startRoutine(r.named("long", 1.0));
    e.run(2);
    // Two frames have brought game time to 0.5 s. At scale 0 it stays there while frames go on
    // being counted.
    e.time().setTimeScale(0);
    e.step();                               // frame 3, still at 0.5 s
    r.startRoutine(r.named("short", 0.25)); // due at 0.75 s
    r.startRoutine(r.named("none", 0));
    // A zero wait needs a frame but no game time, so it ends in frame 4. These 20 frames stop at
    // frame 23; with time moving again, frame 24 reaches 0.75 s and frame 25 reaches 1.0 s.
    e.run(20);
    EXPECT_EQ(r.log, (Lines{"none@4"}));
    e.time().setTimeScale(1);
    e.run(2);
    EXPECT_EQ(r.log, (Lines{"none@4", "short@24", "long@25"}));
}

TEST(Routine, RoutineWhoseObjectGoesDuringTheFrameIsNotResumed) {
    Engine e(quarterSecondFrames());
    GameObject& victim = e.createObject("victim");
    auto& v = victim.addComponent<Runner>();
    auto& killer = e.createObject("killer").addComponent<Runner>();
    v.journal = &killer.log;                             // outlives the victim
    killer.startRoutine(killer.destroyAfter(2, victim)); // resumes before the victim's routines
    // Both of the victim's waits end in frame 2, the one in which the killer destroys it: two
    // frames, and 0.5 s at 0.25 s each. An empty log then shows that neither was resumed.
    v.startRoutine(v.namedFrames("frames", 2));
    v.startRoutine(v.named("timed", 0.5));
    e.run(2);
    EXPECT_TRUE(killer.log.empty());
    EXPECT_EQ(e.routines().count(), 0u);
}

TEST(Routine, RoutineEndedWhileWaitingAFrameNeverResumes) {
    Engine e;
    GameObject& victim = e.createObject("victim");
    auto& v = victim.addComponent<Runner>();
    // Started before the killer's routine, so in frame 1 it resumes first and is already waiting
    // for frame 2 when its object is destroyed.
    v.startRoutine(v.frames(100));
    auto& killer = e.createObject("killer").addComponent<Runner>();
    killer.startRoutine(killer.destroyAfter(1, victim));
    e.step(); // the victim waits a frame again before its object goes
    // A new routine takes the ended one's place (and most likely its memory).
    auto& fresh = e.createObject("fresh").addComponent<Runner>();
    fresh.startRoutine(fresh.frames(2));
    e.run(3);
    EXPECT_EQ(fresh.log, (Lines{"start", "frame 2", "frame 3", "end"}));
}

TEST(Routine, RoutineStoppedWhileDueIsNotResumed) {
    Engine e;
    auto& r = e.createObject("o").addComponent<Runner>();
    e.routines().start(r.stopTargetAfter(1), r);
    // Started second, so in frame 1 the stopping routine runs while this one is due but not yet
    // resumed.
    r.target = e.routines().start(r.frames(5), r);
    e.step();
    EXPECT_EQ(r.log, (Lines{"start"}));
    EXPECT_EQ(e.routines().count(), 0u);
}

TEST(Routine, FailingRoutineEndsWithAnErrorAndTheOthersGoOn) {
    for (const int frames : {0, 2}) { // fails inside the start call, or when resumed
        Engine e;
        testing_support::LogCapture log(e.log());
        auto& r = e.createObject("o").addComponent<Runner>();
        // For frames = 0 the exception is thrown during this call. It must not come out of
        // startRoutine, or the second routine would never be started.
        r.startRoutine(r.failAfter(frames));
        r.startRoutine(r.frames(3));
        e.run(3);
        EXPECT_EQ(log.messages(engine::LogLevel::Error),
                  (Lines{"A routine of Runner on 'o' ended with an error: out of fuel"}))
            << frames;
        EXPECT_EQ(r.log.back(), "end");
        EXPECT_EQ(r.routineCount(), 0u);
        EXPECT_EQ(e.routines().count(), 0u);
    }
}

namespace {

struct WaitCase {
    std::string name;
    double seconds;
    double realStep;
    float timeScale;
    int frame; // the first frame whose game time reaches the deadline
};

class RoutineWait : public testing::TestWithParam<WaitCase> {};

} // namespace

TEST_P(RoutineWait, EndsInTheFirstFrameThatReachesTheDeadline) {
    const WaitCase& c = GetParam();
    EngineConfig config;
    config.realStep = c.realStep;
    Engine e(config);
    e.time().setTimeScale(c.timeScale);
    auto& r = e.createObject("o").addComponent<Runner>();
    r.startRoutine(r.sleeper(c.seconds));
    // For frame 1 this runs no frames, and the check below then shows that the wait did not end
    // inside the start call.
    e.run(c.frame - 1);
    EXPECT_TRUE(r.log.empty());
    e.step();
    EXPECT_EQ(r.log, (Lines{"woke"}));
}

constexpr double kHour = 3600;

// The expected frame is the wait divided by the game time per frame, rounded up, and at least 1:
// 0.3 / 0.25 gives 2, 1 / (0.25 * 0.5) gives 8, and 10800 / 64 = 168.75 gives 169. 72000 / 64 is
// exactly 1125, so one second more needs frame 1126.
INSTANTIATE_TEST_SUITE_P(
    Lengths, RoutineWait,
    testing::Values(WaitCase{"NoneWaitsAFrame", 0, 0.25, 1, 1},
                    WaitCase{"NegativeWaitsAFrame", -1, 0.25, 1, 1},
                    WaitCase{"ExactlyOneFrame", 0.25, 0.25, 1, 1},
                    WaitCase{"PartOfASecondFrame", 0.3, 0.25, 1, 2},
                    WaitCase{"SlowMotion", 1, 0.25, 0.5, 8},
                    // 64 s of game time per frame
                    WaitCase{"ThreeHours", 3 * kHour, 1, 64, 169},
                    WaitCase{"TwentyHours", 20 * kHour, 1, 64, 1125},
                    WaitCase{"TwentyHoursAndASecond", 20 * kHour + 1, 1, 64, 1126}),
    [](const testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

namespace {
class TinySteps : public engine::Component {
public:
    std::string_view typeName() const override { return "TinySteps"; }
    int steps = 0;
    engine::Routine run() {
        while (true) {
            ++steps;
            // The loop has no other way out of the frame: if this wait were resumed at once, again
            // and again, the step would never return.
            co_await engine::waitSeconds(1e-12); // due at once, if it were a timed wait
        }
    }
};
} // namespace

TEST(Routine, AWaitTooShortToMeasureStillLeavesTheFrame) {
    Engine e;
    auto& r = e.createObject("o").addComponent<TinySteps>();
    r.startRoutine(r.run());
    e.run(3);
    EXPECT_EQ(r.steps, 4); // the start, then one step a frame
}
