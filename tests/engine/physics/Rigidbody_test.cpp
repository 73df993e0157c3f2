#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/physics/GroundPlane.hpp"
#include "platform/engine/physics/Rigidbody.hpp"
#include "support/Physics.hpp"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Collider;
using engine::Engine;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

namespace {

/// Records the trigger calls and the contacts of its object, in the order they come.
class Probe : public engine::Component {
public:
    explicit Probe(std::vector<std::string>& journal) : journal_(journal) {}
    std::string_view typeName() const override { return "Probe"; }
    std::vector<float> impulses;

protected:
    void onEnable() override {
        if (auto* body = gameObject().getComponent<Rigidbody>()) {
            listen(body->onContact(), [this](const engine::Contact& c) {
                journal_.push_back(std::string("contact:").append(c.other.name()));
                impulses.push_back(c.impulse);
            });
        }
    }
    void triggerEnter(Collider& other) override {
        journal_.push_back(std::string("enter:").append(other.object().name()));
    }

private:
    std::vector<std::string>& journal_;
};

struct World {
    Engine e;
    std::vector<std::string> journal;

    explicit World(bool ground = true) {
        if (ground) {
            e.createObject("Ground").addComponent<engine::GroundPlane>();
        }
    }
    GameObject& box(std::string name, Vector3 at, Vector3 size, float mass) {
        GameObject& o = e.createObject(std::move(name));
        o.setPosition(at);
        auto& c = o.addComponent<Collider>();
        c.size = size;
        if (mass > 0) {
            o.addComponent<Rigidbody>().mass = mass;
        }
        return o;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            testing_support::runUntilFixedStep(e);
        }
    }
};

Rigidbody& body(GameObject& o) {
    return *o.getComponent<Rigidbody>();
}

} // namespace

TEST(Rigidbody, FallsOntoTheGroundAndComesToRestAsleep) {
    World w;
    GameObject& crate = w.box("crate", {0, 3, 0}, {1, 1, 1}, 10);
    w.steps(10);
    EXPECT_LT(crate.position().y, 3.0f);
    EXPECT_LT(body(crate).velocity().y, -1.0f);
    w.steps(300);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);
    EXPECT_TRUE(body(crate).isSleeping());
}

TEST(Rigidbody, SlidesAlongTheGroundOnItsFaceWithoutSinkingIntoIt) {
    // A parked car's box shoved along, a door dragged by the wreck: over the ground plane and
    // over a ground box alike, the face stays on the ground (y 0) while it slides.
    for (const bool plane : {true, false}) {
        SCOPED_TRACE(plane ? "ground plane" : "ground box");
        World w(plane);
        if (!plane) {
            w.box("GroundBox", {0, -0.5f, 0}, {200, 1, 200}, 0);
        }
        GameObject& car = w.box("car", {0, 0.65f, 0}, {1.7f, 1.3f, 4.2f}, 1200);
        w.steps(10);
        float lowest = car.position().y;
        for (int i = 0; i < 100; ++i) {
            body(car).setVelocity({0, body(car).velocity().y, 4});
            w.steps(1);
            lowest = std::min(lowest, car.position().y);
        }
        EXPECT_GT(car.position().z, 7);
        EXPECT_NEAR(lowest, 0.65f, 0.02f);
        EXPECT_NEAR(car.position().y, 0.65f, 0.02f);
    }
}

TEST(Rigidbody, HeadOnPairStopsWithAnImpulseOfReducedMassTimesClosingSpeed) {
    World w(false);
    GameObject& a = w.box("a", {0, 0, -3}, {2, 1, 4}, 1000);
    GameObject& b = w.box("b", {0, 0, 3}, {2, 1, 4}, 1000);
    auto& probe = a.addComponent<Probe>(w.journal);
    for (GameObject* o : {&a, &b}) {
        body(*o).setVelocity({0, 0, o == &a ? 10.0f : -10.0f});
        o->getComponent<Rigidbody>()->linearDamping = 0;
    }
    w.steps(15);
    float total = 0;
    for (const float i : probe.impulses) {
        total += i;
    }
    // Reduced mass 500 kg, closing speed 20 m/s: 10,000 N·s, less what restitution adds.
    EXPECT_GT(total, 9000.0f);
    EXPECT_LT(total, 12000.0f);
    EXPECT_LT(std::abs(body(a).velocity().z), 2.0f);
    EXPECT_LT(a.position().z, b.position().z);
}

TEST(Rigidbody, AStaticWallStopsABodyAndTheBodysTriggerStillReports) {
    World w;
    w.box("wall", {0, 1, 10}, {10, 2, 1}, 0);
    GameObject& car = w.box("car", {0, 0.5f, 0}, {2, 1, 4}, 1200);
    auto& volume = car.addComponent<Collider>();
    volume.isTrigger = true;
    volume.size = {2.2f, 1.2f, 4.4f};
    car.addComponent<Probe>(w.journal);
    body(car).setVelocity({0, 0, 15});
    w.steps(100);
    EXPECT_LT(car.position().z, 10.0f - 0.5f - 2.0f + 0.05f);
    EXPECT_GT(car.position().z, 6.0f);
    // The volume meets the wall first, then the bodies touch: enters come before contacts.
    const auto enter = std::find(w.journal.begin(), w.journal.end(), "enter:wall");
    const auto contact = std::find(w.journal.begin(), w.journal.end(), "contact:wall");
    EXPECT_NE(contact, w.journal.end());
    EXPECT_LT(enter, contact);
}

TEST(Rigidbody, LayersTheBodyDoesNotCollideWithArePassedThrough) {
    World w;
    GameObject& wall = w.box("wall", {0, 1, 10}, {10, 2, 1}, 0);
    wall.setLayer(5);
    GameObject& car = w.box("car", {0, 0.5f, 0}, {2, 1, 4}, 1200);
    body(car).collidesWith = engine::LayerMask::every();
    body(car).collidesWith.bits &= ~(1u << 5);
    car.setActive(false); // the mask counts from the body's next entry into the world
    car.setActive(true);
    body(car).setVelocity({0, 0, 15});
    w.steps(100);
    EXPECT_GT(car.position().z, 15.0f);
}

TEST(Rigidbody, MovingItsObjectMovesTheBodyAndKeepsItsVelocity) {
    World w(false);
    GameObject& o = w.box("o", {0, 0, 0}, {1, 1, 1}, 1);
    body(o).linearDamping = 0;
    w.steps(5);
    const float falling = body(o).velocity().y;
    o.setPosition({100, 50, 0});
    w.steps(1);
    EXPECT_NEAR(o.position().x, 100.0f, 1e-4f);
    EXPECT_NEAR(o.position().y, 50.0f, 0.2f);
    EXPECT_LT(body(o).velocity().y, falling);
}

TEST(Rigidbody, AKinematicBodyPushesAndASleepingOneWaitsToBeHit) {
    World w;
    GameObject& pusher = w.box("pusher", {0, 0.5f, 0}, {1, 1, 1}, 1);
    body(pusher).isKinematic = true;
    pusher.setActive(false);
    pusher.setActive(true);
    GameObject& cone = w.box("cone", {0, 0.5f, 2}, {0.5f, 1, 0.5f}, 3);
    body(cone).startAsleep = true;
    cone.setActive(false);
    cone.setActive(true);
    w.steps(30);
    EXPECT_TRUE(body(cone).isSleeping());
    EXPECT_NEAR(cone.position().z, 2.0f, 1e-5f);
    for (int i = 0; i < 60; ++i) {
        pusher.setPosition(pusher.position() + Vector3{0, 0, 0.1f});
        w.steps(1);
    }
    EXPECT_GT(cone.position().z, 4.0f);
    EXPECT_NEAR(pusher.position().y, 0.5f, 1e-5f); // a kinematic body stays where it is put
}

// Still objects keep the bounds they were given: a static collider's from its entry, a body's
// from when it was put to sleep, wherever its last step took it.
TEST(Rigidbody, WhatSleepsOrStandsStillIsMetWhereItIs) {
    World w(false);
    GameObject& slab = w.box("slab", {0, -0.5f, 0}, {40, 1, 40}, 0);
    GameObject& sled = w.box("sled", {-10, 0.5f, 0}, {1, 1, 1}, 5);
    body(sled).friction = 0;
    w.steps(5);
    body(sled).setVelocity({50, 0, 0});
    w.steps(10); // a metre a step: 10 m along the slab, which holds it up
    body(sled).sleep();
    const Vector3 rest = sled.position();
    EXPECT_NEAR(rest.y, 0.5f, 0.05f);
    EXPECT_GT(rest.x, -1.0f);

    GameObject& crate = w.box("crate", rest + Vector3{0, 3, 0}, {1, 1, 1}, 1);
    w.steps(100);
    EXPECT_NEAR(crate.position().y, rest.y + 1, 0.05f); // lands on the sleeping sled
    EXPECT_NEAR(slab.position().y, -0.5f, 1e-6f);
}

// A static collider meets the bodies already in the world from the step it enters, whichever
// came first: a sleeping crate woken on a slab that came after it stays on it.
TEST(Rigidbody, AStaticColliderHoldsUpABodyWhicheverEntersFirst) {
    for (const bool slabFirst : {true, false}) {
        SCOPED_TRACE(slabFirst ? "slab first" : "crate first");
        World w(false);
        const auto slab = [&] { w.box("slab", {0, -0.5f, 0}, {4, 1, 4}, 0); };
        if (slabFirst) {
            slab();
        }
        GameObject& crate = w.box("crate", {0, 0.5f, 0}, {1, 1, 1}, 10);
        body(crate).startAsleep = true;
        crate.setActive(false);
        crate.setActive(true);
        w.steps(2);
        if (!slabFirst) {
            slab();
        }
        w.steps(2);
        body(crate).wakeUp();
        w.steps(50);
        EXPECT_NEAR(crate.position().y, 0.5f, 0.01f);
    }
}

TEST(Rigidbody, TheSameSceneGivesTheSamePosesToTheBit) {
    const auto run = [] {
        World w;
        std::vector<GameObject*> crates;
        for (int i = 0; i < 8; ++i) {
            crates.push_back(&w.box(std::string("c").append(std::to_string(i)),
                                    {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * i, 0.1f * i},
                                    {1, 1, 1}, 5));
        }
        w.steps(120);
        std::vector<float> poses;
        for (GameObject* c : crates) {
            const Vector3 p = c->position();
            const engine::Quaternion q = c->rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return poses;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

// A body inside another body's object (a car's bumper) rides along out of the world: its solid
// collider is neither part of the carrier's shape nor a static for the carrier to hit. Once its
// object comes loose it is a body of its own, moving as the carrier moved at its place.
TEST(Rigidbody, ABodyInsideAnotherRidesAlongUntilItComesLooseWithTheCarriersVelocity) {
    World w;
    GameObject& car = w.box("car", {0, 0.6f, 0}, {2, 1, 4}, 1000);
    GameObject& bumper = w.box("bumper", {0, 0.6f, 2.1f}, {1.8f, 0.3f, 0.2f}, 0);
    bumper.setParent(&car);
    bumper.addComponent<Rigidbody>().mass = 10;
    w.steps(10); // the car settles on the ground
    body(car).setVelocity({0, 0, 8});
    w.steps(1);
    EXPECT_FALSE(body(bumper).inWorld());
    EXPECT_NEAR(body(car).velocity().z, 8, 0.2f) << "the car met its own bumper";
    EXPECT_NEAR(bumper.position().z - car.position().z, 2.1f, 1e-4f);

    bumper.setParent(nullptr);
    const float carSpeed = body(car).velocity().z;
    w.steps(1);
    ASSERT_TRUE(body(bumper).inWorld());
    EXPECT_NEAR(body(bumper).velocity().z, carSpeed, 0.3f);
    w.steps(150);
    // Lies on the ground, on its face (0.1 m up) or its edge (0.15 m up).
    EXPECT_NEAR(bumper.position().y, 0.125f, 0.03f);
    EXPECT_GT(bumper.position().z, 4.0f);
}
