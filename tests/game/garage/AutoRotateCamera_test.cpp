/*
 * Drives a garage camera frame by frame and checks where it stands and which way it looks while it
 * circles a target point. Showroom builds an engine, a target and a camera; each test then adds
 * objects tagged "Player", steps the engine, and reads back the radius through the orbit component
 * and the pose through the camera. What is on display decides both radius and speed: a car, a bus
 * (a direct child tagged "bus") or nothing. The angle follows from the total clock time, while the
 * radius glides between frames, so the two react differently when the display changes.
 */
#include "game/garage/AutoRotateCamera.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/LogCapture.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>
#include <string>

using engine::Engine;
using engine::EngineConfig;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using game::AutoRotateCamera;

namespace {

// Off the origin on all three axes, so a camera that circled the origin instead of the target
// would miss expectAt.
const Vector3 target{10, 1, -3};

/// A garage camera orbiting a target point; the camera's first frame comes in the first step.
struct Showroom {
    // Declared first, so the engine is built before the two references and destroyed after them.
    Engine e;
    Ref<GameObject> camera;
    Ref<AutoRotateCamera> orbit;

    explicit Showroom(EngineConfig config = {}) : e(config) {
        GameObject& point = e.createObject("target");
        point.setLocalPosition(target);
        GameObject& cam = e.createObject("camera");
        auto& o = cam.addComponent<AutoRotateCamera>();
        o.targetObject = point;
        camera = cam;
        orbit = o;
    }

    // Only the tag marks the object as the one on display; the name "car" is the same for cars and
    // buses.
    GameObject& addPlayer() {
        GameObject& player = e.createObject("car");
        player.setTag("Player");
        return player;
    }

    /// Where the camera should stand for radius `r` and angle `degrees`.
    static Vector3 orbitPosition(float r, double degrees) {
        // Both offsets are negative: at 0 degrees the camera stands at z - r looking along +z, and
        // as the angle grows it moves towards -x. At 90 degrees it stands at x - r.
        const double theta = degrees * std::numbers::pi / 180;
        return target + Vector3(static_cast<float>(-r * std::sin(theta)), 0,
                                static_cast<float>(-r * std::cos(theta)));
    }

    void expectAt(float r, double degrees) {
        const Vector3 expected = orbitPosition(r, degrees);
        EXPECT_LT(engine::distance(camera->position(), expected), 1e-3f)
            << "at (" << camera->position().x << ", " << camera->position().y << ", "
            << camera->position().z << ")";
        // Rotating the +z axis gives the viewing direction, which must match the unit vector from
        // the camera to the target; position alone would not catch a camera looking elsewhere.
        const Vector3 forward = camera->rotation() * Vector3(0, 0, 1);
        EXPECT_LT(engine::distance(forward, (target - camera->position()).normalized()), 1e-3f);
    }
};

enum class Shape { NoPlayer, PlainCar, BusChild, BusSecondChild, BusGrandchild };

struct LookupCase {
    std::string name;
    Shape shape;
    float radius;
    double degrees; // after 9 s: 9 x 5 for a car, 9 x 2 for a bus
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name << ": radius " << c.radius << ", " << c.degrees << " degrees at 9 s";
}

EngineConfig realStep(double seconds) {
    EngineConfig config;
    config.realStep = seconds;
    return config;
}

} // namespace

class AutoRotateCameraLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(AutoRotateCameraLookup, RadiusAndSpeedFollowWhatIsOnDisplay) {
    const LookupCase& c = GetParam();
    // A single 9 s frame makes the angle easy to tell apart: 45 degrees at car speed, 18 at bus
    // speed.
    Showroom s(realStep(9.0)); // the first frame ends at 9 s
    if (c.shape != Shape::NoPlayer) {
        GameObject& player = s.addPlayer();
        if (c.shape == Shape::BusChild) {
            player.createChild("roof").setTag("bus");
        } else if (c.shape == Shape::BusSecondChild) {
            player.createChild("wheel");
            player.createChild("roof").setTag("bus");
        } else if (c.shape == Shape::BusGrandchild) {
            player.createChild("body").createChild("roof").setTag("bus");
        }
    }
    s.e.step();
    // Start and target radius agree after one frame, so the first frame takes the radius outright.
    // A glide would still show a gap between them.
    EXPECT_FLOAT_EQ(s.orbit->startRotationDistance(), c.radius);
    EXPECT_FLOAT_EQ(s.orbit->targetRotationDistance(), c.radius);
    s.expectAt(c.radius, c.degrees);
}

INSTANTIATE_TEST_SUITE_P(
    Showroom, AutoRotateCameraLookup,
    testing::Values(LookupCase{"NoPlayer", Shape::NoPlayer, 5, 45},
                    LookupCase{"PlainCar", Shape::PlainCar, 8, 45},
                    LookupCase{"BusChild", Shape::BusChild, 20, 18},
                    LookupCase{"BusSecondChild", Shape::BusSecondChild, 20, 18},
                    LookupCase{"BusGrandchildIsNotSearched", Shape::BusGrandchild, 8, 45}),
    [](const auto& info) { return info.param.name; });

TEST(AutoRotateCamera, AtNineSecondsACarIsSeenFromFortyFiveDegrees) {
    Showroom s(realStep(0.5));
    s.addPlayer();
    // 18 frames of 0.5 s reach the same 9 s that the lookup cases reach in one frame, so the angle
    // does not depend on how the time is cut up.
    s.e.run(18);
    ASSERT_DOUBLE_EQ(s.e.time().time(), 9.0);
    // sin 45 = cos 45 = 0.7071, so each offset is 8 x 0.7071 = 5.657. Written out here, it checks
    // the result without orbitPosition's formula.
    const float k = 8 * 0.70710678f;
    EXPECT_LT(engine::distance(s.camera->position(), target + Vector3(-k, 0, -k)), 1e-3f);
    EXPECT_FLOAT_EQ(s.camera->position().y, target.y);
}

TEST(AutoRotateCamera, ACarReplacedByABusGlidesTheRadiusButJumpsTheAngle) {
    Showroom s; // 1/60 s a frame, distanceChangeSpeed 2: each frame covers 1/30 of the gap
    GameObject& car = s.addPlayer();
    s.e.step();
    EXPECT_FLOAT_EQ(s.orbit->startRotationDistance(), 8);

    // The car goes before the bus is added, and the radius aimed for is 20 from the very next
    // frame, so the lookup is not kept from the first frame.
    car.destroy();
    s.addPlayer().createChild("roof").setTag("bus");
    float expected = 8;
    for (int frame = 0; frame < 5; ++frame) {
        s.e.step();
        // Each frame closes 1/30 of what is left, not of the first gap: 8, then 8.4, then 8.787.
        // The steps shrink as the radius nears 20.
        expected += (20 - expected) / 30;
        EXPECT_NEAR(s.orbit->startRotationDistance(), expected, 1e-4f) << "frame " << frame;
        EXPECT_FLOAT_EQ(s.orbit->targetRotationDistance(), 20);
    }
    // The angle is the whole elapsed time times the bus speed, as if a bus had stood there from
    // the start. The change of speed is therefore a jump with no glide.
    s.expectAt(expected, s.e.time().time() * s.orbit->busRotationSpeed);
}

TEST(AutoRotateCamera, AFrameThatCoversTheWholeGapTakesTheRadiusInOneStep) {
    Showroom s;
    s.orbit->distanceChangeSpeed = 60; // 1/60 s x 60 = 1
    s.e.step();
    EXPECT_FLOAT_EQ(s.orbit->startRotationDistance(), 5);
    s.addPlayer().createChild("roof").setTag("bus");
    s.e.step();
    EXPECT_FLOAT_EQ(s.orbit->startRotationDistance(), 20);
}

TEST(AutoRotateCamera, FirstFrameBeforeTheCarExistsStartsAtFiveThenGlides) {
    Showroom s;
    s.e.step();
    EXPECT_FLOAT_EQ(s.orbit->startRotationDistance(), 5);
    s.addPlayer(); // the carousel's first frame comes later
    s.e.step();
    // The gap from 5 to 8 is 3, and one frame covers 1/30 of it, giving 5.1.
    EXPECT_NEAR(s.orbit->startRotationDistance(), 5 + 3.0f / 30, 1e-4f);
    // After 300 more frames about 2.9 x (29/30)^300, or 0.0001, of the gap is left, well inside
    // the tolerance.
    s.e.run(300);
    EXPECT_NEAR(s.orbit->startRotationDistance(), 8, 1e-3f);
}

TEST(AutoRotateCamera, MissingTargetIsReportedOnceAndTheCameraStops) {
    Showroom s;
    s.orbit->targetObject.reset();
    const Vector3 start = s.camera->position();
    testing_support::LogCapture log(s.e.log());
    // Three frames but one error: the report must not repeat with each frame.
    s.e.run(3);
    EXPECT_EQ(log.messages(engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(s.camera->position(), start);
}
