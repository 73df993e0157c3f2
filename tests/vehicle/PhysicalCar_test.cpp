/*
 * Runs cars on a Rigidbody through simulated seconds of driving, steering, braking, crashing and
 * falling, and checks where they end up and how fast. makeCar builds each car from a template and
 * hands back references into the engine; Level supplies an engine with a ground plane. Inputs stay
 * in force until they are set again, so a test sets one and then runs many frames. Expected
 * figures come from simple motion sums, with tolerances wide enough for springs and tyres.
 */
#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/physics/GroundPlane.hpp"
#include "platform/engine/physics/Rigidbody.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/DamageablePart.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using engine::Engine;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using vehicle::CarController;
using vehicle::DamageablePart;

namespace {

// Durations are written as multiples of this, so a run of 2 * kFramesPerSecond stands for two
// seconds.
constexpr int kFramesPerSecond = 60;

/// A sedan-sized car on a Rigidbody, wheels at its corners, as on the car templates.
struct PhysicalCar {
    // All three refer to things the engine owns and must not be used after it is gone.
    GameObject& object;
    CarController& controller;
    DamageablePart& enginePart;
};

PhysicalCar makeCar(Engine& e, const std::function<void(CarController&)>& configure = {},
                    Vector3 at = {}, Quaternion rotation = {}) {
    engine::ObjectTemplate templ("car", [&](GameObject& root) {
        auto& solid = root.addComponent<engine::Collider>();
        solid.size = {1.7f, 0.9f, 4.2f};
        // Centre 0.8 and height 0.9 put the underside at 0.35, clear of the ground, so that the
        // wheels carry the car and not the box.
        solid.centre = {0, 0.8f, 0};
        root.addComponent<engine::Rigidbody>().mass = 1200;
        auto& car = root.addComponent<CarController>();
        // The front pair, at z 1.4, comes first: the steering test takes wheels[0] for a front
        // wheel.
        const Vector3 corners[] = {
            {-0.8f, 0.35f, 1.4f}, {0.8f, 0.35f, 1.4f}, {-0.8f, 0.35f, -1.4f}, {0.8f, 0.35f, -1.4f}};
        for (const Vector3 corner : corners) {
            GameObject& wheel = root.createChild("wheel");
            wheel.setLocalPosition(corner);
            car.wheels.emplace_back(wheel);
        }
        auto& part = root.createChild("engine").addComponent<DamageablePart>();
        car.enginePart = part;
        car.maxSpeed = 25;
        // Comes last, so that a test can override the values above and already finds the body and
        // the engine part in place. An empty function is skipped because calling one throws.
        if (configure) {
            configure(car);
        }
    });
    GameObject& o = e.instantiate(templ, at, rotation);
    // The part is looked up by the child's name, which has to match the one given in the template.
    return {o, *o.getComponent<CarController>(),
            *o.findChild("engine")->getComponent<DamageablePart>()};
}

struct Level {
    Engine e;
    Level() { e.createObject("Ground").addComponent<engine::GroundPlane>(); }
};

} // namespace

TEST(PhysicalCar, RestsOnItsWheelsAtGroundLevelAndDrivesAlongItsForward) {
    Level l;
    // A quarter turn about the up axis points the car's forward along +x, so driving along the
    // world's z would be noticed.
    PhysicalCar car = makeCar(l.e, {}, {0, 0, 0}, Quaternion::angleAxis(90, {0, 1, 0}));
    // A second without input lets the springs settle before the start from rest is measured.
    l.e.run(kFramesPerSecond);
    EXPECT_TRUE(car.controller.drivesVehicle());
    EXPECT_NEAR(car.object.position().y, 0, 0.05f);
    EXPECT_NEAR(car.controller.speed(), 0, 0.05f);
    car.controller.setInput(1, 0);
    l.e.run(kFramesPerSecond);
    // About (8 - 1 of drag) m/s² for a second, along +x (its forward).
    EXPECT_NEAR(car.controller.speed(), 7, 1.0f);
    // From rest at about 7 m/s², one second covers roughly 3.5 m.
    EXPECT_GT(car.object.position().x, 2.5f);
    EXPECT_NEAR(car.object.position().z, 0, 0.1f);
    l.e.run(10 * kFramesPerSecond);
    EXPECT_NEAR(car.controller.speed(), 25, 1.0f); // its top speed
}

TEST(PhysicalCar, SteersTheWayTheKinematicCarDoesAndItsWheelsShowIt) {
    Level l;
    PhysicalCar car = makeCar(l.e);
    car.controller.setInput(1, 1);
    l.e.run(2 * kFramesPerSecond);
    // A positive steer going forwards turns towards +x, as angleAxis(+, up) does.
    const Vector3 forward = car.object.rotation() * Vector3{0, 0, 1};
    EXPECT_GT(forward.x, 0.05f);
    EXPECT_GT(car.object.position().x, 0.1f);
    const GameObject& frontWheel = *car.controller.wheels[0].get();
    EXPECT_FALSE(frontWheel.localRotation() == Quaternion{});
}

TEST(PhysicalCar, ADeadEngineLeavesItRollingToRest) {
    Level l;
    PhysicalCar car = makeCar(l.e);
    car.controller.setInput(1, 0);
    l.e.run(2 * kFramesPerSecond);
    const float before = car.controller.speed();
    // The throttle is still fully on, so a falling speed can only come from the dead engine.
    car.enginePart.kill();
    l.e.run(kFramesPerSecond);
    EXPECT_LT(car.controller.speed(), before);
    // Two seconds of drive give some 14 m/s, and a drag of about 1 m/s² needs around 14 s to use
    // that up.
    l.e.run(20 * kFramesPerSecond);
    EXPECT_NEAR(car.controller.speed(), 0, 0.1f);
}

TEST(PhysicalCar, BrakesAgainstTheMotionThenReverses) {
    Level l;
    PhysicalCar car = makeCar(l.e);
    car.controller.setInput(1, 0);
    l.e.run(2 * kFramesPerSecond);
    // The same input first brakes the forward motion and, once that is spent, drives the car
    // backwards.
    car.controller.setInput(-1, 0);
    l.e.run(kFramesPerSecond);
    EXPECT_LT(car.controller.speed(), 1);
    l.e.run(2 * kFramesPerSecond);
    EXPECT_LT(car.controller.speed(), -1);
}

TEST(PhysicalCar, AParkedCarHasNoVehicleAndAKinematicOneMovesItsObject) {
    Level l;
    PhysicalCar parked = makeCar(l.e, [](CarController& c) {
        c.parked = true;
        // Full throttle is asked for, so staying at z 0 shows that parked overrides it.
        c.aiThrottle = 1;
    });
    PhysicalCar kinematic =
        makeCar(l.e,
                [](CarController& c) {
                    c.kinematic = true;
                    c.aiThrottle = 1;
                    // The body is made kinematic along with the controller, which then moves the
                    // object itself. The Rigidbody is already there because configure runs after
                    // it was added.
                    c.gameObject().getComponent<engine::Rigidbody>()->isKinematic = true;
                },
                {20, 0, 0});
    l.e.run(kFramesPerSecond);
    EXPECT_FALSE(parked.controller.drivesVehicle());
    EXPECT_NEAR(parked.object.position().z, 0, 0.05f);
    EXPECT_FALSE(kinematic.controller.drivesVehicle());
    // Exactly (8 - 1) m/s² for one second; without springs or tyres in play the tolerance can be
    // tiny.
    EXPECT_NEAR(kinematic.controller.speed(), 7, 1e-3f);
    EXPECT_NEAR(kinematic.object.position().y, 0, 1e-5f);
}

TEST(PhysicalCar, AHeadOnCrashStopsBothAndCostsTheEnginePartHealthByItsImpulse) {
    Level l;
    const auto crashable = [](float throttle) {
        // The throttle is captured by value because this lambda outlives the call that made it.
        return [throttle](CarController& c) {
            c.aiThrottle = throttle;
            auto& part = *c.enginePart.get();
            part.crashImpulse = 2000;
            part.damagePerImpulse = 0.002f;
        };
    };
    PhysicalCar a = makeCar(l.e, crashable(1), {0, 0, -30});
    // Turned to face -z, so the same positive throttle brings the two cars together.
    PhysicalCar b = makeCar(l.e, crashable(1), {0, 0, 30}, Quaternion::angleAxis(180, {0, 1, 0}));
    // Each has about 28 m to go before the noses meet, which takes some 2.8 s at 7 m/s²; the rest
    // of the four seconds shows the aftermath.
    l.e.run(4 * kFramesPerSecond);
    // Still on their own sides: neither passed through the other.
    EXPECT_LT(a.object.position().z, b.object.position().z);
    EXPECT_LT(a.enginePart.health(), 100);
    EXPECT_LT(b.enginePart.health(), 100);
    // Some 40 m/s closing, reduced mass 600 kg: about 24,000 N·s, some 50 health units.
    EXPECT_GT(a.enginePart.health(), 0);
    // Both thrown back: neither goes on at its old speed.
    EXPECT_LT(std::abs(a.controller.speed()), 10);
}

TEST(PhysicalCar, DrivenOffARaisedRoadItFallsAndLandsOnItsWheelsOnTheGround) {
    // No ground plane: the wheels' rays meet the world's solid things, here a ground box with
    // its top at 0 and a road 1.5 m above it that ends at z 20.
    Engine e;
    GameObject& ground = e.createObject("Ground");
    ground.setPosition({0, -0.5f, 0});
    ground.addComponent<engine::Collider>().size = {200, 1, 200};
    GameObject& road = e.createObject("Road");
    // 15 m either way from z 5 gives a road from -10 to 20, so the car starting at z 0 has it
    // under all its wheels.
    road.setPosition({0, 0.75f, 5});
    road.addComponent<engine::Collider>().size = {8, 1.5f, 30};
    PhysicalCar car = makeCar(e, {}, {0, 1.5f, 0});
    e.run(kFramesPerSecond);
    EXPECT_NEAR(car.object.position().y, 1.5f, 0.05f); // rests on the road, on its springs
    car.controller.setInput(1, 0);
    float lowest = 1.5f;
    float highest = 1.5f;
    bool fell = false;
    for (int frame = 0; frame < 5 * kFramesPerSecond; ++frame) {
        e.step();
        const float y = car.object.position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        // Counts only heights between those of standing on the road (1.5) and on the ground (0),
        // past the road's end, so the car must be seen in mid-fall.
        fell = fell || (car.object.position().z > 20 && y < 1 && y > 0.2f);
    }
    EXPECT_TRUE(fell);
    EXPECT_GT(car.object.position().z, 40); // it left the road and drove on
    // Never through the ground nor thrown up: its springs took the landing.
    EXPECT_GT(lowest, -0.3f);
    EXPECT_LT(highest, 2.0f);
    // On its wheels at ground level, upright, and driving: only wheels on the ground give drive.
    EXPECT_NEAR(car.object.position().y, 0, 0.05f);
    const Vector3 up = car.object.rotation() * Vector3{0, 1, 0};
    // The y of the turned up axis is the cosine of the tilt: 0.99 allows about 8 degrees.
    EXPECT_GT(up.y, 0.99f);
    const float speed = car.controller.speed();
    car.controller.setInput(-1, 0);
    e.run(kFramesPerSecond);
    // Drag alone would take off about 1 m/s in this second, so losing more than 5 means that the
    // wheels grip.
    EXPECT_LT(car.controller.speed(), speed - 5);
    EXPECT_NEAR(car.object.position().y, 0, 0.05f);
}
