/*
 * Drives an engine frame by frame and checks what follows from the stepping: key state, scaled and
 * real time, fixed steps and the frame number on log entries. Key names and the seeded random
 * generator are checked without an engine.
 */
#include "platform/engine/Engine.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

using engine::Key;

TEST(Input, KeyDownIsTrueOnlyInTheFrameTheKeyGoesDown) {
    engine::Engine e;
    e.input().press(Key::A);
    EXPECT_FALSE(e.input().key(Key::A)); // takes effect at the next frame
    std::vector<std::pair<bool, bool>> seen;
    for (int i = 0; i < 3; ++i) {
        e.step();
        seen.emplace_back(e.input().key(Key::A), e.input().keyDown(Key::A));
    }
    // A release waits for the next step just as a press does; in that frame key is already false
    // and keyUp is true.
    e.input().release(Key::A);
    e.step();
    seen.emplace_back(e.input().key(Key::A), e.input().keyDown(Key::A));
    EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{
                        {true, true}, {true, false}, {true, false}, {false, false}}));
    EXPECT_TRUE(e.input().keyUp(Key::A));
}

TEST(Input, TapHoldsForOneFrame) {
    engine::Engine e;
    // One call covers both press and release: the key is down in the next frame and up again in
    // the one after.
    e.input().tap(Key::Space);
    e.step();
    EXPECT_TRUE(e.input().keyDown(Key::Space));
    e.step();
    EXPECT_FALSE(e.input().key(Key::Space));
}

TEST(Input, KeyNamesParse) {
    EXPECT_EQ(engine::parseKey("a"), Key::A);
    EXPECT_EQ(engine::parseKey("Space"), Key::Space);
    EXPECT_EQ(engine::parseKey("7"), Key::Digit7);
    EXPECT_EQ(engine::parseKey("nope"), std::nullopt);
    EXPECT_EQ(engine::keyName(Key::W), "W");
}

TEST(Random, SameSeedSameDrawsAndRangesHold) {
    engine::Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const int x = a.range(3, 9);
        EXPECT_EQ(x, b.range(3, 9));
        EXPECT_GE(x, 3);
        EXPECT_LT(x, 9);
    }
    // The upper bound is exclusive, so equal bounds leave an empty range, which gives the bound
    // itself.
    EXPECT_EQ(a.range(5, 5), 5);
    // Queued results replace the draws and come out in the order given.
    a.queueResults({4, 4, 1});
    EXPECT_EQ(a.range(0, 5), 4);
    EXPECT_EQ(a.range(0, 5), 4);
    EXPECT_EQ(a.range(0, 5), 1);
}

TEST(Time, TimeScaleScalesDeltaAndTimeButNotRealTime) {
    engine::Engine e;
    e.run(60);
    EXPECT_NEAR(e.time().time(), 1.0, 1e-9);
    e.time().setTimeScale(0.6f);
    e.run(60);
    // The first 60 frames add 1.0 at full scale and the next 60 add 0.6, so a frame lasts 1/60 s
    // of real time and 0.01 s of scaled time.
    EXPECT_NEAR(e.time().time(), 1.6, 1e-6);
    EXPECT_NEAR(e.time().realTime(), 2.0, 1e-9);
    EXPECT_NEAR(e.time().deltaTime(), 0.01f, 1e-6);
    EXPECT_EQ(e.time().frameCount(), 120u);
}

TEST(Log, BoolTextAndStamps) {
    engine::Engine e;
    testing_support::LogCapture log(e.log());
    e.run(3);
    e.log().info(std::string("isAI değeri: ") + std::string(engine::boolText(true)));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].message, "isAI değeri: True");
    EXPECT_EQ(log.entries()[0].frame, 3u);
    EXPECT_EQ(engine::boolText(false), "False");
}

TEST(Time, FixedStepsFollowScaledTime) {
    engine::Engine e;
    int steps = 0;
    const engine::Connection counter = e.fixedStep().connect([&](double dt) {
        EXPECT_DOUBLE_EQ(dt, 0.02);
        ++steps;
    });
    e.runFor(1.0);
    // One second holds 1.0 / 0.02 = 50 fixed steps; at scale 0.6 it holds 0.6 / 0.02 = 30. The
    // step length itself is not scaled, as the callback checks.
    EXPECT_EQ(steps, 50);
    steps = 0;
    e.time().setTimeScale(0.6f);
    e.runFor(1.0);
    EXPECT_EQ(steps, 30);
    steps = 0;
    e.time().setTimeScale(0);
    e.runFor(1.0);
    EXPECT_EQ(steps, 0);
}
