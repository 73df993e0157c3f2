/*
 * Runs an animator in frames of a quarter of a second and checks which state it is in and how far
 * into it. Two props share one engine: a cube whose state has its speed set by a float parameter,
 * and a door moved between two states by bool parameters. Tests set parameters or call play, step
 * the engine, then read the state, its time and the captured log. Quarter seconds and the
 * fractions used here are exact in binary, so most times can be compared for equality.
 */
#include "platform/engine/Animator.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/Frames.hpp"
#include "support/LogCapture.hpp"

#include <functional>
#include <gtest/gtest.h>

using engine::Animator;
using engine::Engine;
using engine::GameObject;

namespace {

using testing_support::quarterSecondFrames;

/// A cube whose one-second state runs at the speed of its "Direction" parameter, and a door
/// that opens and closes on its "yavak" parameter.
struct Props {
    Engine e{quarterSecondFrames()};
    testing_support::LogCapture log{e.log()};
    Animator& cube = e.createObject("cube").addComponent<Animator>();
    Animator& door = e.createObject("garage").createChild("door").addComponent<Animator>();

    Props() {
        // Tests reach into this list by index, 1 for "cubeanimation" and 2 for "spin", so new
        // states belong at the end.
        cube.states = {{.name = "idle", .length = 0},
                       {.name = "cubeanimation", .length = 1, .speedParameter = "Direction"},
                       {.name = "spin", .length = 1, .loop = true}};
        cube.defaultState = "idle";
        cube.floatParameters = {{"Direction", 1.0f}};
        door.states = {{.name = "closed", .length = 1}, {.name = "open", .length = 1}};
        door.defaultState = "closed";
        // No transition reads "locked" yet; a test adds one that leaves any state.
        door.boolParameters = {{"yavak", false}, {"locked", false}};
        // The two transitions undo each other, so the door follows the value of "yavak" and stays
        // where it is while the value does not change.
        door.transitions = {
            {.from = "closed", .to = "open", .boolParameter = "yavak", .value = true},
            {.from = "open", .to = "closed", .boolParameter = "yavak", .value = false}};
    }
};

// Puts the props within direct reach of a test. Tests that loop over cases build their own Props
// instead, so that no state or log entry carries over from one case to the next.
struct AnimatorFixture : ::testing::Test, Props {};

// Reads the time after the step, so the first entry is the time one frame in, not the starting
// time.
std::vector<double> timesOverFrames(Engine& e, const Animator& a, int frames) {
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        e.step();
        times.push_back(a.stateTime());
    }
    return times;
}

} // namespace

TEST(Animator, StateTimeFollowsSpeedParameterInScaledTime) {
    struct Case {
        float direction;
        float timeScale;
        std::vector<double> times; // after each of five frames
    };
    // A frame adds 0.25 * direction * time scale, and the time stops at the ends of the state.
    // With direction 2 it goes 0.5, then 1, and stays there; with time scale 0.5 it gains 0.125 a
    // frame.
    const Case cases[] = {
        {1, 1, {0.25, 0.5, 0.75, 1, 1}},
        {2, 1, {0.5, 1, 1, 1, 1}},
        {1, 0.5f, {0.125, 0.25, 0.375, 0.5, 0.625}},
        {-1, 1, {0.75, 0.5, 0.25, 0, 0}}, // backwards, from the end
        {0, 1, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Direction " + std::to_string(c.direction) + ", time scale " +
                     std::to_string(c.timeScale));
        Props p;
        p.e.time().setTimeScale(c.timeScale);
        // Set before play, which chooses the starting end by the sign of the speed: at -1 the
        // state begins at 1 and the first frame shows 0.75.
        p.cube.setFloat("Direction", c.direction);
        p.cube.play("cubeanimation");
        EXPECT_EQ(timesOverFrames(p.e, p.cube, 5), c.times);
        EXPECT_EQ(p.cube.currentState(), "cubeanimation");
        // The state is one second long, so the fraction of its length equals its time in seconds.
        EXPECT_DOUBLE_EQ(p.cube.normalizedTime(), c.times.back());
    }
}

TEST_F(AnimatorFixture, KeepDefaultStartTimeRestartsInTheDirectionOfPlay) {
    // The reverse-play key: play forwards once, then backwards at every press.
    cube.play("cubeanimation", -1, Animator::kKeepDefault);
    // Six frames make 1.5 s, more than the length, so the state is resting at its end before the
    // direction is turned.
    e.run(6);
    EXPECT_EQ(cube.stateTime(), 1);
    cube.setFloat("Direction", -1);
    cube.play("cubeanimation", -1, Animator::kKeepDefault);
    EXPECT_EQ(cube.stateTime(), 1);
    EXPECT_EQ(timesOverFrames(e, cube, 5), (std::vector<double>{0.75, 0.5, 0.25, 0, 0}));
    // Called without a start time, play acts as it does with kKeepDefault: it goes back to the end
    // at speed -1, and to 0 once the speed is positive again.
    cube.play("cubeanimation");
    EXPECT_EQ(cube.stateTime(), 1); // a second press plays it backwards again
    e.step();
    EXPECT_EQ(cube.stateTime(), 0.75);
    cube.setFloat("Direction", 1);
    cube.play("cubeanimation");
    EXPECT_EQ(cube.stateTime(), 0);
    // Layer -1 is accepted without a warning, unlike layer 2 in the test of unknown names.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(AnimatorFixture, GivenStartTimeIsAFractionOfTheLength) {
    struct Case {
        const char* state;
        double normalizedTime;
        double time;
    };
    // A state that does not loop clamps the fraction, so 1.5 becomes 1 and -2 becomes 0. A looping
    // one keeps the part within a turn, so 1.25 becomes 0.25 and -0.25 becomes 0.75. With a length
    // of 0 the time is 0 whatever the fraction.
    const Case cases[] = {
        {"cubeanimation", 0.5, 0.5}, {"cubeanimation", 1.5, 1}, {"cubeanimation", -2, 0},
        {"spin", 1.25, 0.25},        {"spin", -0.25, 0.75},     {"idle", 0.5, 0},
    };
    for (const auto& c : cases) {
        // No frame is run, so the time read below is what play itself has set.
        cube.play(c.state, 0, c.normalizedTime);
        EXPECT_EQ(cube.currentState(), c.state);
        EXPECT_DOUBLE_EQ(cube.stateTime(), c.time) << c.state << " at " << c.normalizedTime;
    }
}

TEST_F(AnimatorFixture, LoopingStateWrapsAroundInBothDirections) {
    cube.play("spin");
    // The fourth frame reaches the length and shows 0 rather than 1, as the end of one turn is the
    // start of the next.
    EXPECT_EQ(timesOverFrames(e, cube, 5), (std::vector<double>{0.25, 0.5, 0.75, 0, 0.25}));
    // A change to the state's data takes effect while it plays: from 0.25 the next frame goes down
    // to 0, and the one after wraps to 0.75.
    cube.states[2].speed = -1;
    EXPECT_EQ(timesOverFrames(e, cube, 2), (std::vector<double>{0, 0.75}));
}

TEST_F(AnimatorFixture, BoolTransitionsFollowTheParameter) {
    struct Step {
        bool yavak;
        const char* state; // after the frame
        double time;
    };
    // A transition is taken before the frame's time is added, and the new state starts from 0. In
    // the second frame the door leaves "closed" at 0.25 and "open" already stands at 0.25, not at
    // 0 or 0.5.
    const Step steps[] = {
        {false, "closed", 0.25}, {true, "open", 0.25},   {true, "open", 0.5},
        {false, "closed", 0.25}, {false, "closed", 0.5},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        door.setBool("yavak", steps[i].yavak);
        e.step();
        EXPECT_EQ(door.currentState(), steps[i].state);
        EXPECT_EQ(door.stateTime(), steps[i].time);
    }
}

TEST_F(AnimatorFixture, TransitionNeedsItsSourceStateUnlessItLeavesAnyState) {
    // "*" stands for any source state. No value is given, and the transition fires when "locked"
    // is true.
    door.transitions.push_back({.from = "*", .to = "closed", .boolParameter = "locked"});
    door.play("closed");
    door.setBool("locked", true);
    e.step();
    EXPECT_EQ(door.currentState(), "closed");
    EXPECT_EQ(door.stateTime(), 0.25); // an any-state transition does not restart its target

    door.play("open");
    // With "yavak" true the door's own transition out of "open" does not apply, so the move to
    // "closed" can only come from the any-state one.
    door.setBool("yavak", true);
    e.step();
    EXPECT_EQ(door.currentState(), "closed"); // from any state, "open" included
    e.step();
    EXPECT_EQ(door.currentState(), "open"); // then closed -> open on yavak, one per frame
}

TEST_F(AnimatorFixture, EnablingStartsOverFromTheData) {
    cube.setFloat("Direction", -1);
    cube.play("cubeanimation");
    e.step();
    cube.gameObject().setActive(false);
    // Activating the object again resets the animator at once, without a frame in between. The
    // parameter goes back to the 1 given in floatParameters, so setFloat has changed the running
    // value and not the data.
    cube.gameObject().setActive(true);
    EXPECT_EQ(cube.currentState(), "idle");
    EXPECT_EQ(cube.stateTime(), 0);
    EXPECT_EQ(cube.getFloat("Direction"), 1);
}

TEST_F(AnimatorFixture, UnknownNamesWarnOnceAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> call;
        const char* warning;
    };
    // Names are matched by case, so "direction" is not "Direction", and floats and bools are
    // looked up separately. A getter that finds nothing gives 0 or false.
    const Case cases[] = {
        {"state", [](Animator& a) { a.play("cubeanimaton"); }, "no state named 'cubeanimaton'"},
        {"layer", [](Animator& a) { a.play("spin", 2); }, "no layer 2"},
        {"set float", [](Animator& a) { a.setFloat("direction", -1); },
         "no float parameter named 'direction'"},
        {"get float", [](Animator& a) { EXPECT_EQ(a.getFloat("Speed"), 0); },
         "no float parameter named 'Speed'"},
        {"bool as float", [](Animator& a) { a.setBool("Direction", true); },
         "no bool parameter named 'Direction'"},
        {"get bool", [](Animator& a) { EXPECT_FALSE(a.getBool("open")); },
         "no bool parameter named 'open'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Props p;
        p.cube.play("cubeanimation");
        p.e.step();
        // Cleared just before the call, so that the comparison below covers what this one call
        // logs.
        p.log.clear();
        c.call(p.cube);
        EXPECT_EQ(p.log.messages(),
                  (std::vector<std::string>{std::string("Animator on 'cube': ") + c.warning}));
        EXPECT_EQ(p.log.messages(engine::LogLevel::Warning).size(), 1u);
        EXPECT_EQ(p.cube.currentState(), "cubeanimation");
        EXPECT_EQ(p.cube.stateTime(), 0.25);
        EXPECT_EQ(p.cube.getFloat("Direction"), 1);
    }
}

TEST_F(AnimatorFixture, UnknownNamesInTheDataWarnOnceAtTheFirstFrame) {
    door.defaultState = "ajar";
    // All three names are unknown, and each gets its own warning, in the order source, target,
    // parameter, after the one for the default state.
    door.transitions.push_back({.from = "shut", .to = "gone", .boolParameter = "knock"});
    cube.states[1].speedParameter = "Dir";
    cube.play("cubeanimation");
    // Three frames, yet the list holds each message once, so the data is not reported again on
    // later frames.
    e.run(3);
    EXPECT_EQ(log.messages(engine::LogLevel::Warning),
              (std::vector<std::string>{"Animator on 'cube': no float parameter named 'Dir'",
                                        "Animator on 'garage/door': no state named 'ajar'",
                                        "Animator on 'garage/door': no state named 'shut'",
                                        "Animator on 'garage/door': no state named 'gone'",
                                        "Animator on 'garage/door': no bool parameter named "
                                        "'knock'"}));
    EXPECT_EQ(cube.stateTime(), 0.75); // an unknown speed parameter counts as 1
    EXPECT_EQ(door.currentState(), "ajar");
    EXPECT_EQ(door.stateTime(), 0);
    door.setBool("yavak", true);
    e.step();
    EXPECT_EQ(door.currentState(), "ajar"); // no state, so no transition leaves it
}
