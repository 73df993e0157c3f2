/*
 * Checks how a car's speed and the state of its engine part steer the pitch, volume and playing of
 * a looping sound. The Car fixture wires controller, part, source and sound together, with
 * straight-line curves so that the expected values can be worked out by hand. The sound acts on
 * its source when the engine steps, so a change to the car is heard only after a step or run.
 */
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/DamageablePart.hpp"
#include "platform/vehicle/EngineSound.hpp"

#include <gtest/gtest.h>

using engine::Vector2;
using vehicle::EngineSound;

namespace {

TEST(EngineSound, ACurveJoinsItsPointsByStraightLinesAndIsFlatBeyondItsEnds) {
    // Two points share x 0.6, which makes a jump: the later one wins there, giving 3. Halfway
    // between neighbours, 0.4 gives 1.5 and 0.8 gives 3.5.
    const std::vector<Vector2> curve{{0.2f, 1}, {0.6f, 2}, {0.6f, 3}, {1, 4}};
    const std::pair<float, float> cases[] = {{-1, 1},   {0, 1},       {0.2f, 1}, {0.4f, 1.5f},
                                             {0.6f, 3}, {0.8f, 3.5f}, {1, 4},    {5, 4}};
    for (const auto& [x, y] : cases) {
        EXPECT_FLOAT_EQ(EngineSound::valueAt(curve, x), y) << x;
    }
    // An empty curve reads as 1, a lone point as its own y on either side.
    EXPECT_EQ(EngineSound::valueAt({}, 0.5f), 1);
    const std::vector<Vector2> one{{0.5f, 2}};
    EXPECT_EQ(EngineSound::valueAt(one, 0), 2);
    EXPECT_EQ(EngineSound::valueAt(one, 1), 2);
}

// A car with its engine part, and its engine sound on a child, as on the car templates.
struct Car {
    // Members are initialised in this order, so the engine has to come before the references taken
    // from it.
    engine::Engine e;
    engine::GameObject& root = e.createObject("car");
    vehicle::CarController& controller = root.addComponent<vehicle::CarController>();
    vehicle::DamageablePart& part =
        root.createChild("engine").addComponent<vehicle::DamageablePart>();
    engine::GameObject& soundObject = root.createChild("sound");
    engine::AudioSource& source = soundObject.addComponent<engine::AudioSource>();
    EngineSound& sound = soundObject.addComponent<EngineSound>();

    Car() {
        controller.maxSpeed = 20;
        controller.enginePart = part;
        sound.car = controller;
        sound.enginePart = part;
        // The curves' x is speed over maxSpeed: 10 of 20 gives pitch 2 and volume 0.75.
        sound.pitchBySpeed = {{0, 1}, {1, 3}};
        sound.volumeBySpeed = {{0, 0.5f}, {1, 1}};
        source.clip = e.assets().addClip("engine", 1);
        source.loop = true;
        source.play();
    }
};

TEST(EngineSound, PitchAndVolumeRiseWithTheCarsSpeed) {
    Car car;
    car.e.step();
    EXPECT_EQ(car.source.pitch(), 1);
    EXPECT_EQ(car.source.volume(), 0.5f);
    car.controller.setInput(1, 0);
    float lastPitch = 1;
    for (int frame = 0; frame < 120; ++frame) {
        car.e.step();
        const float fraction = car.controller.speed() / car.controller.maxSpeed;
        EXPECT_FLOAT_EQ(car.source.pitch(), 1 + 2 * fraction);
        EXPECT_FLOAT_EQ(car.source.volume(), 0.5f + 0.5f * fraction);
        EXPECT_GE(car.source.pitch(), lastPitch);
        lastPitch = car.source.pitch();
    }
    // Pitch 1.5 is a quarter of the top speed, 5 of 20.
    EXPECT_GT(lastPitch, 1.5f);
    // Reversing is heard as its speed too.
    car.controller.setInput(-1, 0);
    // Long enough to brake to a stop and gather speed backwards. A signed fraction would fall
    // before the curve's start and leave the pitch at 1.
    car.e.run(300);
    EXPECT_LT(car.controller.speed(), 0);
    EXPECT_GT(car.source.pitch(), 1.5f);
}

TEST(EngineSound, ADeadEnginePartStopsTheLoopForGood) {
    Car car;
    car.e.run(3);
    ASSERT_TRUE(car.source.isPlaying());
    car.part.kill();
    car.e.step();
    EXPECT_FALSE(car.source.isPlaying());
    // The dead part is looked at again on later steps, not just at the moment of death, so a
    // restarted loop is silenced by the next one.
    car.source.play(); // something plays it again
    car.e.step();
    EXPECT_FALSE(car.source.isPlaying());
}

TEST(EngineSound, WithoutACarItIsHeardAtRestAndWithoutASourceItDoesNothing) {
    Car car;
    car.sound.car = nullptr;
    car.sound.enginePart = nullptr;
    // The car does drive off, but the sound no longer knows it and stays at the curves' start.
    car.controller.setInput(1, 0);
    car.e.run(60);
    EXPECT_EQ(car.source.pitch(), 1);
    EXPECT_TRUE(car.source.isPlaying());

    engine::Engine e;
    int lines = 0;
    const auto sink = e.log().addSink([&](const engine::LogEntry&) { ++lines; });
    e.createObject("lone").addComponent<EngineSound>();
    e.run(3); // no source on its object: nothing to drive, nothing logged
    EXPECT_EQ(lines, 0);
}

} // namespace
