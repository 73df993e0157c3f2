#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/physics/GroundPlane.hpp"
#include "platform/engine/physics/Ragdoll.hpp"
#include "platform/engine/physics/Rigidbody.hpp"
#include "support/Physics.hpp"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Ragdoll;
using engine::Rigidbody;
using engine::Vector3;

namespace {

/// A 1,000 kg car box on the ground with its ragdoll inside, switched off, and a head.
struct Car {
    engine::Engine e;
    GameObject& car = e.createObject("Car");
    GameObject& figure = e.createObject("Ragdoll");
    GameObject& head = e.createObject("Head");

    Car() {
        e.createObject("Ground").addComponent<engine::GroundPlane>();
        car.setPosition({0, 0.75f, 0});
        car.addComponent<engine::Collider>().size = {1.8f, 1.5f, 4};
        car.addComponent<Rigidbody>().mass = 1000;
        figure.setParent(&car);
        figure.setLocalPosition({-0.4f, 0.1f, 0});
        head.setParent(&figure);
        figure.addComponent<engine::MeshRenderer>();
        figure.addComponent<Ragdoll>();
        figure.setActive(false);
    }
    Ragdoll& ragdoll() { return *figure.getComponent<Ragdoll>(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            testing_support::runUntilFixedStep(e);
        }
    }
};

} // namespace

// The crash stops the car in a step; the figure, switched on then, flies on at the speed the
// car had before that step, through its own car (it does not meet it), falls onto the ground
// in one piece and is put to rest after `sleepAfter`.
TEST(Ragdoll, IsThrownOnWithTheCarsSpeedThroughItsCarAndRestsInOnePiece) {
    Car c;
    c.steps(10);
    c.car.getComponent<Rigidbody>()->setVelocity({0, 0, 12});
    c.steps(1);
    c.car.getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    c.figure.setActive(true);
    ASSERT_TRUE(c.ragdoll().inWorld());
    EXPECT_EQ(c.figure.children().size(), 9u); // the head and 8 limbs

    c.steps(25); // half a second
    const float front = c.car.position().z + 2;
    EXPECT_GT(c.figure.position().z, front) << "the figure stayed in or bounced off its car";
    EXPECT_FALSE(c.ragdoll().isSleeping());

    c.steps(185); // 4.2 s in all, past the default 4 s
    EXPECT_TRUE(c.ragdoll().isSleeping());
    EXPECT_LT(c.figure.position().y, 0.5f);                            // lies on the ground
    EXPECT_LT(distance(c.head.position(), c.figure.position()), 0.6f); // the neck held
    const Vector3 at = c.figure.position();
    c.steps(50);
    EXPECT_EQ(c.figure.position(), at);

    c.figure.setActive(false);
    EXPECT_FALSE(c.ragdoll().inWorld());
    c.figure.setActive(true);
    EXPECT_TRUE(c.ragdoll().inWorld());
    EXPECT_EQ(c.figure.children().size(), 9u); // its limbs are made once
}
