#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/FollowCamera.hpp"
#include "platform/engine/GameObject.hpp"

#include <cmath>
#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vector3;

namespace {

/// A car facing +z at the origin and a camera that follows it without easing.
struct Chase : testing::Test {
    engine::Engine e;
    GameObject& car = e.createObject("Car");
    GameObject& camera = e.createObject("Camera");
    engine::FollowCamera& follow = camera.addComponent<engine::FollowCamera>();

    void SetUp() override {
        car.setTag("Player");
        follow.smoothing = 0;
    }
    /// Frames in which the car moves `step` along z each frame.
    void drive(float step, int frames) {
        for (int i = 0; i < frames; ++i) {
            car.setPosition(car.position() + Vector3{0, 0, step});
            e.step();
        }
    }
    void expectAt(Vector3 expected) const {
        EXPECT_NEAR(camera.position().x, expected.x, 1e-3f);
        EXPECT_NEAR(camera.position().y, expected.y, 1e-3f);
        EXPECT_NEAR(camera.position().z, expected.z, 1e-3f);
    }
};

TEST_F(Chase, StaysBehindTheCarAndGoesInFrontToLookBackWhileItReverses) {
    drive(0.1f, 10); // 6 m/s forwards
    expectAt(car.position() + Vector3{0, follow.height, -follow.distance});
    drive(-0.1f, 10); // 6 m/s backwards
    expectAt(car.position() + Vector3{0, follow.height, follow.distance});
    // Rolling too slowly either way to count keeps the side it is on (once the stop's shake
    // has died away).
    drive(0.005f, 60);
    expectAt(car.position() + Vector3{0, follow.height, follow.distance});
}

TEST_F(Chase, ShakesBrieflyWhenTheCarStopsAtOnce) {
    drive(0.5f, 20); // 30 m/s
    const Vector3 behind = car.position() + Vector3{0, follow.height, -follow.distance};
    expectAt(behind);
    drive(0, 3); // a dead stop: a crash
    const Vector3 off = camera.position() - behind;
    EXPECT_GT(off.length(), 0.01f);
    EXPECT_LE(off.length(), follow.shake * std::sqrt(2.0f) + 1e-3f);
    e.run(60); // past the shake's seconds
    expectAt(behind);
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

} // namespace
