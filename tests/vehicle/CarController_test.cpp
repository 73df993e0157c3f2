/*
 * Drives a car through a headless engine and checks its speed, position and heading against values
 * worked out by hand from its acceleration, drag and top speed. Every test builds its own Engine,
 * gets a car from makeCar, chooses where the input comes from (AI throttle, held keys or
 * setInput), runs whole frames and then reads the controller and object. Expected numbers rest on
 * 60 frames giving 50 steps of 0.02 s, so a change to the clock or to the car's defaults shifts
 * them.
 */
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/DamageablePart.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using engine::Engine;
using engine::GameObject;
using engine::Key;
using engine::ObjectTemplate;
using engine::Quaternion;
using engine::Vector3;
using vehicle::CarController;
using vehicle::DamageablePart;

namespace {

constexpr int kFramesPerSecond = 60; // of the headless clock: 50 physics steps

// A car whose engine part sits on a child, as on the car templates; the defaults otherwise
// (acceleration 8, drag 1, top speed 30).
struct Car {
    // References only: the car belongs to the engine, so none of these may be used once its object
    // is gone or the Engine has ended.
    CarController& controller;
    DamageablePart& enginePart;
    GameObject& object;
};

// `configure` runs inside the template's build function after the engine part is linked, so it can
// override any controller setting. The returned references are looked up on the instantiated
// object, not taken from the build function.
Car makeCar(Engine& e, const std::function<void(CarController&)>& configure = {},
            Vector3 position = {}, Quaternion rotation = {}) {
    ObjectTemplate templ("car", [&](GameObject& root) {
        auto& part = root.createChild("engine").addComponent<DamageablePart>();
        auto& car = root.addComponent<CarController>();
        car.enginePart = part;
        if (configure) {
            configure(car);
        }
    });
    GameObject& object = e.instantiate(templ, position, rotation);
    return {*object.getComponent<CarController>(),
            *object.findChild("engine")->getComponent<DamageablePart>(), object};
}

Vector3 forwardOf(const GameObject& o) {
    return o.rotation() * Vector3{0, 0, 1};
}

} // namespace

TEST(CarController, ThrottleAcceleratesAlongItsForwardOnTheGroundUpToTopSpeed) {
    Engine e;
    // The quarter turn points the nose along +X, so a car that moved along the world's Z whatever
    // its rotation would fail.
    Car car = makeCar(
        e, [](CarController& c) { c.aiThrottle = 1; }, {0, 2, 0},
        Quaternion::angleAxis(90, {0, 1, 0}));
    e.run(kFramesPerSecond);
    EXPECT_NEAR(car.controller.speed(), 7, 1e-3); // (8 - 1 of drag) units/s² for 1 s
    const Vector3 p = car.object.position();
    // Speed grows by 7 * 0.02 = 0.14 a step and is applied in the same step: 0.14 * 0.02 * (1 + 2
    // + ... + 50) = 0.0028 * 1275 = 3.57.
    EXPECT_NEAR(p.x, 3.57, 1e-3); // the sum of 50 steps of 0.02 s
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_EQ(p.y, 2);
    EXPECT_LT(angleBetween(car.object.rotation(), Quaternion::angleAxis(90, {0, 1, 0})), 1e-3);
    e.run(10 * kFramesPerSecond);
    // From 7, the remaining 23 take about 3.3 s at 7 units/s², so ten seconds suffice; the exact
    // comparison demands a clamp at the limit.
    EXPECT_EQ(car.controller.speed(), 30);
}

TEST(CarController, AccelerationFollowsTheEnginePartsHealth) {
    struct Case {
        const char* name;
        std::function<void(Car&)> damage;
        float speedAfterOneSecond;
    };
    // Half health halves the acceleration but not the drag: 8 * 0.5 - 1 = 3. A killed part gives
    // no drive, while a destroyed or unset one counts as full health.
    const std::vector<Case> cases = {
        {"intact", [](Car&) {}, 7},
        {"half health", [](Car& c) { c.enginePart.applyDamage(50); }, 3},
        {"killed", [](Car& c) { c.enginePart.kill(); }, 0},
        {"part destroyed", [](Car& c) { c.enginePart.gameObject().destroy(); }, 7},
        {"no part", [](Car& c) { c.controller.enginePart.reset(); }, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        Car car = makeCar(e, [](CarController& cc) { cc.aiThrottle = 1; });
        c.damage(car);
        e.run(kFramesPerSecond);
        EXPECT_NEAR(car.controller.speed(), c.speedAfterOneSecond, 1e-3);
    }
}

TEST(CarController, KilledEngineLeavesItCoastingToRest) {
    Engine e;
    Car car = makeCar(e, [](CarController& c) { c.aiThrottle = 1; });
    e.run(2 * kFramesPerSecond);
    const float cruising = car.controller.speed();
    ASSERT_GT(cruising, 10);
    car.enginePart.kill();

    // Declared before the connection, so it outlives the callback that appends to it.
    std::vector<float> speeds;
    const engine::Connection recorder =
        e.fixedStep().connect([&](double) { speeds.push_back(car.controller.speed()); });
    // About 14 units/s lost at 1 unit/s² takes 14 s, which leaves time to spare for standing
    // still.
    e.run(20 * kFramesPerSecond);
    for (std::size_t i = 1; i < speeds.size(); ++i) {
        ASSERT_LE(speeds[i], speeds[i - 1]) << "step " << i;
    }
    EXPECT_EQ(car.controller.speed(), 0);
    const Vector3 atRest = car.object.position();
    e.run(kFramesPerSecond);
    EXPECT_EQ(car.object.position(), atRest);
    EXPECT_GT(atRest.z, 0);
}

TEST(CarController, PlayerKeysDriveBrakeAndSteer) {
    struct Case {
        std::vector<Key> held;
        int speedSign;    // of the speed after one second
        int forwardXSign; // which way the nose has turned: + is right
    };
    // Steering needs motion, so A alone turns nothing, and in reverse the nose swings the other
    // way: S with D gives -1.
    const std::vector<Case> cases = {
        {{Key::W}, 1, 0},
        {{Key::Up}, 1, 0},
        {{Key::S}, -1, 0},
        {{Key::Down}, -1, 0},
        {{Key::W, Key::D}, 1, 1},
        {{Key::Up, Key::Left}, 1, -1},
        {{Key::W, Key::Right}, 1, 1},
        {{Key::S, Key::D}, -1, -1},
        {{Key::W, Key::S}, 0, 0},
        {{Key::A}, 0, 0},
    };
    for (const auto& c : cases) {
        // The subtraction yields the case's index only because `c` is a reference into the vector.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases.data()));
        Engine e;
        Car car = makeCar(e, [](CarController& cc) { cc.playerControlled = true; });
        for (Key k : c.held) {
            e.input().press(k);
        }
        e.run(kFramesPerSecond);
        const float speed = car.controller.speed();
        EXPECT_EQ((speed > 0) - (speed < 0), c.speedSign);
        const float x = forwardOf(car.object).x;
        // The tolerance keeps rounding in the rotation from counting as a turn.
        EXPECT_EQ((x > 1e-4f) - (x < -1e-4f), c.forwardXSign);
    }
}

TEST(CarController, KeysDoNothingForACarThatIsNotPlayerControlled) {
    Engine e;
    Car car = makeCar(e);
    e.input().press(Key::W);
    e.run(kFramesPerSecond);
    EXPECT_EQ(car.controller.speed(), 0);
    EXPECT_EQ(car.object.position(), Vector3{});
}

TEST(CarController, SetInputOverridesKeysAndAiThrottleUntilCleared) {
    Engine e;
    Car player = makeCar(e, [](CarController& c) { c.playerControlled = true; });
    Car ai = makeCar(e, [](CarController& c) { c.aiThrottle = 1; });
    e.input().press(Key::W);
    // A zero input is still an override, so the held W must not move this car.
    player.controller.setInput(0, 0);
    ai.controller.setInput(5, 0); // clamped to full throttle
    e.run(kFramesPerSecond);
    EXPECT_EQ(player.controller.speed(), 0);
    EXPECT_NEAR(ai.controller.speed(), 7, 1e-3);

    // Full brake against the motion: 20 of brake and 1 of drag, for 0.2 s.
    ai.controller.setInput(-1, 0);
    e.run(kFramesPerSecond / 5);
    EXPECT_NEAR(ai.controller.speed(), 7 - 21 * 0.2, 1e-3);
    e.run(kFramesPerSecond);
    // The 2.8 units/s left are gone after roughly 0.13 s at 21 units/s², and the rest of the
    // second builds speed backwards.
    EXPECT_LT(ai.controller.speed(), 0); // then reverses

    // W has been held all along, so clearing the override hands control back to it from
    // standstill.
    player.controller.clearInput();
    e.run(kFramesPerSecond);
    EXPECT_NEAR(player.controller.speed(), 7, 1e-3);
}

TEST(CarController, OnlyAnEnabledCarOnAnActiveObjectMoves) {
    Engine e;
    Car car = makeCar(e, [](CarController& c) { c.aiThrottle = 1; });
    car.controller.setEnabled(false);
    e.run(kFramesPerSecond);
    EXPECT_EQ(car.object.position(), Vector3{});
    car.controller.setEnabled(true);
    car.object.setActive(false);
    e.run(kFramesPerSecond);
    EXPECT_EQ(car.object.position(), Vector3{});
    car.object.setActive(true);
    e.run(kFramesPerSecond);
    EXPECT_GT(car.object.position().z, 0);

    car.object.destroy();
    // Lets frames pass after the destroy request before counting; with the only car gone, no
    // listener may remain on the fixed step.
    e.run(2);
    EXPECT_EQ(e.fixedStep().size(), 0u);
}
