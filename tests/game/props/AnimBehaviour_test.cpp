#include "game/props/AnimBehaviour.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/Frames.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

using engine::Animator;
using engine::Engine;
using engine::Key;
using game::AnimBehaviour;

namespace {

using testing_support::quarterSecondFrames;

/// A cube whose one-second "cubeanimation" runs at the speed of "Direction" (1 at start),
/// with the reverse key component next to its animator. The first frame has not run yet.
struct Cube {
    Engine e{quarterSecondFrames()};
    testing_support::LogCapture log{e.log()};
    engine::GameObject& cube = e.createObject("cube");
    Animator& animator = cube.addComponent<Animator>();

    Cube() {
        animator.states = {{.name = "idle", .length = 0},
                           {.name = "cubeanimation", .length = 1, .speedParameter = "Direction"}};
        animator.defaultState = "idle";
        animator.floatParameters = {{"Direction", 1.0f}};
        cube.addComponent<AnimBehaviour>();
    }
    std::vector<double> timesOver(int frames) {
        std::vector<double> times;
        for (int i = 0; i < frames; ++i) {
            e.step();
            times.push_back(animator.stateTime());
        }
        return times;
    }
};

struct CubeFixture : ::testing::Test, Cube {};

} // namespace

TEST_F(CubeFixture, FirstFramePlaysForwardsAndNothingMoreWithoutTheKey) {
    EXPECT_EQ(timesOver(6), (std::vector<double>{0.25, 0.5, 0.75, 1, 1, 1}));
    EXPECT_EQ(animator.currentState(), "cubeanimation");
    EXPECT_EQ(animator.getFloat("Direction"), 1);
    e.input().press(Key::B); // another key
    EXPECT_EQ(timesOver(2), (std::vector<double>{1, 1}));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(CubeFixture, HoldingThePlaysBackwardsOnceAndEachPressAgain) {
    e.run(4);
    e.input().press(Key::A);
    // From the end down to the start, without a restart while the key is held.
    const auto held = timesOver(8);
    EXPECT_EQ(held.back(), 0);
    EXPECT_TRUE(std::is_sorted(held.rbegin(), held.rend()));
    EXPECT_GE(held.front(), 0.75);
    EXPECT_EQ(animator.getFloat("Direction"), -1);

    e.input().release(Key::A);
    e.run(2);
    e.input().tap(Key::A); // the second press: -1 again, played again from the end
    const auto again = timesOver(1);
    EXPECT_GE(again.front(), 0.75);
    EXPECT_EQ(animator.getFloat("Direction"), -1);
    EXPECT_TRUE(log.entries().empty());
}

TEST(AnimBehaviour, MissingAnimatorIsReportedOnce) {
    Engine e{quarterSecondFrames()};
    testing_support::LogCapture log{e.log()};
    e.createObject("cube").addComponent<AnimBehaviour>();
    e.step();
    e.input().tap(Key::A);
    e.run(3);
    e.input().tap(Key::A);
    e.run(3);
    EXPECT_EQ(log.messages(engine::LogLevel::Error),
              (std::vector<std::string>{"AnimBehaviour on 'cube': its object carries no Animator; "
                                        "'cubeanimation' is not played"}));
    EXPECT_EQ(log.entries().size(), 1u);
}
