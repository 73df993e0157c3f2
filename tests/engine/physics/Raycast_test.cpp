/*
 * Casts segments through a small street of boxes over a ground plane and checks which object each
 * meets first, where, and how far along. Both tests build their own Street, whose constructor ends
 * with one fixed step, so the casts start from a stepped scene. The first test runs a table of
 * casts against that unchanged scene. The second moves and switches off objects between casts, to
 * tell changes that wait for a step from those that count at once.
 */
#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/PhysicsWorld.hpp"
#include "platform/engine/physics/GroundPlane.hpp"
#include "platform/engine/physics/Rigidbody.hpp"
#include "support/Physics.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using engine::Collider;
using engine::GameObject;
using engine::Vector3;

namespace {

/// A ground plane at y 0 and, along x, a static post, a volume, a crate and a car (bodies, asleep),
/// each 2 m high on the ground and 1 m square; the car has a roof, a static collider of its own,
/// above it.
struct Street {
    // Members initialise in this order: the engine must come before the objects made from it, and
    // the car before its roof.
    engine::Engine e;
    GameObject& ground = e.createObject("Ground");
    GameObject& post = solid("Post", {0, 1, 0}, false);
    GameObject& volume = solid("Volume", {4, 1, 0}, false);
    GameObject& crate = solid("Crate", {8, 1, 0}, true);
    GameObject& car = solid("Car", {12, 1, 0}, true);
    GameObject& roof = car.createChild("Roof");

    Street() {
        ground.addComponent<engine::GroundPlane>();
        volume.getComponent<Collider>()->isTrigger = true;
        // 1.5 m above the car's centre at y 1 puts the roof's centre at y 2.5, so it spans 2 to 3
        // and rests flush on the car's top.
        roof.setLocalPosition({0, 1.5f, 0});
        roof.addComponent<Collider>().size = {1, 1, 1};
        crate.getComponent<engine::Rigidbody>()->startAsleep = true;
        car.getComponent<engine::Rigidbody>()->startAsleep = true;
        testing_support::runUntilFixedStep(e);
    }
    // The box is centred on `at`: with y 1 it spans 0 to 2, and its sides lie 0.5 m from the
    // centre.
    GameObject& solid(std::string name, Vector3 at, bool body) {
        GameObject& o = e.createObject(std::move(name));
        o.setPosition(at);
        o.addComponent<Collider>().size = {1, 2, 1};
        if (body) {
            o.addComponent<engine::Rigidbody>().mass = 100;
        }
        return o;
    }
};

} // namespace

TEST(Raycast, MeetsTheNearestSolidThingAndNamesItsObject) {
    Street s;
    struct Case {
        const char* what;
        Vector3 from, to;
        const GameObject* ignore;
        std::optional<std::string> object; ///< none: a miss
        Vector3 point;
        // Share of the way from `from` to `to`: down from y 6 to 0 onto a top at y 2 is 4 / 6.
        // Unread for a miss, as is the point.
        float fraction;
    };
    const Case cases[] = {
        {"down onto the open ground", {2, 5, 0}, {2, -5, 0}, nullptr, "Ground", {2, 0, 0}, 0.5f},
        {"down onto the post's top", {0, 6, 0}, {0, 0, 0}, nullptr, "Post", {0, 2, 0}, 4 / 6.f},
        {"through the volume to the ground",
         {4, 6, 0},
         {4, -2, 0},
         nullptr,
         "Ground",
         {4, 0, 0},
         0.75f},
        {"into a body's side", {8, 1, -5}, {8, 1, 5}, nullptr, "Crate", {8, 1, -0.5f}, 0.45f},
        {"into the car's side", {12, 1, 5}, {12, 1, -5}, nullptr, "Car", {12, 1, 0.5f}, 0.45f},
        {"past the ignored car and its child to the ground",
         {12, 5, 0},
         {12, -1, 0},
         &s.car,
         "Ground",
         {12, 0, 0},
         5 / 6.f},
        {"along the street, the post first",
         {-3, 1, 0},
         {20, 1, 0},
         nullptr,
         "Post",
         {-0.5f, 1, 0},
         2.5f / 23},
        {"in the sky", {0, 10, 0}, {20, 10, 0}, nullptr, std::nullopt, {}, 0},
        {"ending above the ground", {2, 5, 0}, {2, 0.5f, 0}, nullptr, std::nullopt, {}, 0},
        {"from inside the ground downwards", {2, -1, 0}, {2, -5, 0}, nullptr, std::nullopt, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hit = s.e.physics().raycast(c.from, c.to, c.ignore);
        // Ends the test on a mismatch, so below this a hit has an expected name to compare with.
        ASSERT_EQ(hit.has_value(), c.object.has_value());
        if (!hit) {
            continue;
        }
        ASSERT_NE(hit->object, nullptr);
        EXPECT_EQ(hit->object->name(), *c.object);
        EXPECT_NEAR(hit->point.x, c.point.x, 5e-3f);
        EXPECT_NEAR(hit->point.y, c.point.y, 5e-3f);
        EXPECT_NEAR(hit->point.z, c.point.z, 5e-3f);
        EXPECT_NEAR(hit->fraction, c.fraction, 1e-3f);
    }
}

TEST(Raycast, MeetsAMovedThingWhereTheLastStepLeftItAndASwitchedOffOneNoMore) {
    Street s;
    engine::PhysicsWorld& physics = s.e.physics();
    // Until the next step casts still meet the post at x 0, and at x 2 they pass to the ground.
    s.post.setPosition({2, 1, 0});
    EXPECT_EQ(physics.raycast({0, 6, 0}, {0, 0, 0})->object, &s.post);
    EXPECT_EQ(physics.raycast({2, 6, 0}, {2, -1, 0})->object, &s.ground);
    testing_support::runUntilFixedStep(s.e);
    EXPECT_EQ(physics.raycast({0, 6, 0}, {0, -1, 0})->object, &s.ground);
    EXPECT_EQ(physics.raycast({2, 6, 0}, {2, -1, 0})->object, &s.post);

    // Switching off needs no step: the very next cast goes through.
    s.post.setActive(false);
    EXPECT_EQ(physics.raycast({2, 6, 0}, {2, -1, 0})->object, &s.ground);
    s.ground.setActive(false);
    EXPECT_FALSE(physics.raycast({2, 6, 0}, {2, -1, 0}));
}
