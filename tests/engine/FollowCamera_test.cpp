#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/FollowCamera.hpp"
#include "platform/engine/GameObject.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vector3;

namespace {

/// A car facing +z at the origin, moved along z at the physics steps as a driven car is, and a
/// camera that follows it without easing.
struct Chase : testing::Test {
    engine::Engine e;
    GameObject& car = e.createObject("Car");
    GameObject& camera = e.createObject("Camera");
    engine::FollowCamera& follow = camera.addComponent<engine::FollowCamera>();
    /// The car's speed along z, in m/s, and the speed it heads for at `rate` m/s².
    float speed = 0;
    float goal = 0;
    float rate = 0;
    engine::Connection mover = e.fixedStep().connect([this](double step) {
        const float dt = static_cast<float>(step);
        speed =
            speed < goal ? std::min(goal, speed + rate * dt) : std::max(goal, speed - rate * dt);
        car.setPosition(car.position() + Vector3{0, 0, speed * dt});
    });

    void SetUp() override {
        car.setTag("Player");
        follow.smoothing = 0;
    }
    /// Drives at `metresPerSecond` at once and keeps it for `seconds`.
    void cruise(float metresPerSecond, double seconds) {
        change(metresPerSecond, metresPerSecond, 0, seconds);
    }
    /// Sets the speed at once to `from`, then heads for `to` at `perSecond` m/s² for `seconds`.
    void change(float from, float to, float perSecond, double seconds) {
        speed = from;
        goal = to;
        rate = perSecond;
        e.run(static_cast<int>(std::lround(seconds * 60)));
    }
    bool behind() const { return camera.position().z < car.position().z; }
    void expectAt(Vector3 expected) const {
        EXPECT_NEAR(camera.position().x, expected.x, 1e-3f);
        EXPECT_NEAR(camera.position().y, expected.y, 1e-3f);
        EXPECT_NEAR(camera.position().z, expected.z, 1e-3f);
    }
};

TEST_F(Chase, StaysBehindTheCarAndGoesInFrontToLookBackWhileItIsDrivenBackwards) {
    cruise(6, 1);
    expectAt(car.position() + Vector3{0, follow.height, -follow.distance});
    change(0, -6, 8, 1.5); // from rest, reversing
    expectAt(car.position() + Vector3{0, follow.height, follow.distance});
    // Rolling too slowly either way to count keeps the side it is on.
    cruise(0.3f, 1);
    expectAt(car.position() + Vector3{0, follow.height, follow.distance});
    cruise(6, 0.5);
    expectAt(car.position() + Vector3{0, follow.height, -follow.distance});
}

TEST_F(Chase, StaysBehindACarKnockedBackOffAWall) {
    struct Bounce {
        float back;    // m/s, just after the wall
        float slowing; // m/s²: braked against the throttle, or rolling free
    };
    for (const Bounce bounce : {Bounce{1.5f, 20}, Bounce{4, 20}, Bounce{8, 20}, Bounce{4, 1}}) {
        SCOPED_TRACE(testing::Message()
                     << bounce.back << " m/s back, slowing at " << bounce.slowing << " m/s²");
        cruise(10, 1);
        ASSERT_TRUE(behind());
        for (int frame = 0; frame < 240; ++frame) {
            change(frame == 0 ? -bounce.back : speed, 0, bounce.slowing, 1.0 / 60);
            ASSERT_TRUE(behind()) << "frame " << frame << " at " << speed << " m/s";
        }
    }
    // Reversing once it has come back off the wall does look back.
    change(-3, -8, 8, 1);
    EXPECT_FALSE(behind());
}

TEST_F(Chase, ShakesBrieflyWhenTheCarStopsAtOnceAndNeverAtASteadySpeed) {
    // Frames without a physics step must not read as stops.
    for (int frame = 0; frame < 90; ++frame) {
        cruise(30, 1.0 / 60);
        if (frame > 0) {
            ASSERT_NEAR(camera.position().x, 0, 1e-4f) << "frame " << frame;
        }
    }
    const Vector3 behindCar = car.position() + Vector3{0, follow.height, -follow.distance};
    expectAt(behindCar);
    cruise(0, 0.05); // a dead stop: a crash
    const Vector3 off = camera.position() - behindCar;
    EXPECT_GT(off.length(), 0.01f);
    EXPECT_LE(off.length(), follow.shake * std::sqrt(2.0f) + 1e-3f);
    cruise(0, 1); // past the shake's seconds
    expectAt(behindCar);
}

TEST_F(Chase, ComesInPastAWallBetweenItAndTheCarAndNotPastItsOwnCar) {
    // The car's own body is no obstacle.
    car.addComponent<engine::Collider>().size = {2, 1.4f, 4.4f};
    GameObject& wall = e.createObject("Wall");
    wall.setPosition({0, 2, -5});
    wall.addComponent<engine::Collider>().size = {10, 6, 0.4f};
    e.step();
    // The wall's near face is at z -4.8; the car's back at -2.2.
    EXPECT_GT(camera.position().z, -4.8f) << "the camera is behind the wall";
    EXPECT_LT(camera.position().z, -4.0f) << "the camera came in past the car's own body";
    wall.setActive(false);
    e.step();
    expectAt(car.position() + Vector3{0, follow.height, -follow.distance});
}

TEST_F(Chase, RisesOverTheCarWhenAWallStandsRightBehindIt) {
    car.addComponent<engine::Collider>().size = {2, 1.4f, 4.4f};
    GameObject& wall = e.createObject("Wall");
    wall.setPosition({0, 2, -3}); // its near face at z -2.8, 0.6 m behind the car
    wall.addComponent<engine::Collider>().size = {10, 6, 0.4f};
    e.step();
    const Vector3 look = car.position() + Vector3{0, follow.lookHeight, 0};
    EXPECT_GT(camera.position().z, -2.8f) << "the camera is behind the wall";
    EXPECT_GE((camera.position() - look).length(), follow.closest - 1e-3f) << "inside the car";
    EXPECT_GT(camera.position().y, 0.7f + 1) << "not above the car's roof";
    const Vector3 seen = camera.rotation() * Vector3{0, 0, 1};
    EXPECT_GT(dot(seen, (look - camera.position()).normalized()), 0.999f) << "not looking at it";
}

} // namespace
