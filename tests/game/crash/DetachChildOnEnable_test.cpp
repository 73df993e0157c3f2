/*
 * Checks that a component on an inactive object frees another object from its parent as soon as
 * its carrier becomes active. Rig builds a posed hierarchy with the carrier off, so a test can
 * change the references first and then set off the release with setActive. The release is expected
 * inside setActive or instantiate itself, before any engine step. Poses are compared in world
 * space, since local values change when the parent goes.
 */
#include "game/crash/DetachChildOnEnable.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "support/LogCapture.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Engine;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using game::DetachChildOnEnable;

namespace {

void expectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

/// A moved, turned and scaled car with a seat holding the body, and an inactive ragdoll
/// object carrying the component.
struct Rig {
    // Stays the first member: the log capture and the objects below are initialised from it in
    // declaration order.
    Engine e;
    testing_support::LogCapture log{e.log()};
    GameObject& car = e.createObject("car");
    GameObject& seat = car.createChild("seat");
    GameObject& body = seat.createChild("body");
    GameObject& ragdoll = car.createChild("ragdoll");
    DetachChildOnEnable* detach = nullptr;

    Rig() {
        car.setPosition({10, 0, -4});
        car.setRotation(Quaternion::angleAxis(90, {0, 1, 0}));
        car.setLocalScale({2, 2, 2});
        seat.setLocalPosition({1, 0.5f, 0});
        body.setLocalPosition({0, 0.5f, 0.25f});
        body.setLocalRotation(Quaternion::angleAxis(30, {1, 0, 0}));
        // Off before the component is added, so that nothing is released until a test has finished
        // changing the references.
        ragdoll.setActive(false);
        detach = &ragdoll.addComponent<DetachChildOnEnable>();
        detach->parentObject = seat;
        detach->childObject = body;
    }
};

} // namespace

TEST(DetachChildOnEnable, ReleasesTheChildOnlyWhenBothAreSetAndLogsNothing) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> configure;
        bool released;
    };
    // parentObject only has to be set and alive; it need not be the real parent, so naming the car
    // instead of the seat still releases the body. A destroyed object counts as not set, even
    // within the same frame.
    const std::vector<Case> cases = {
        {"from parentObject", [](Rig&) {}, true},
        {"from another parent", [](Rig& r) { r.detach->parentObject = r.car; }, true},
        {"parentObject not set", [](Rig& r) { r.detach->parentObject.reset(); }, false},
        {"parentObject destroyed",
         [](Rig& r) {
             GameObject& gone = r.car.createChild("gone");
             r.detach->parentObject = gone;
             gone.destroy();
         },
         false},
        {"childObject destroyed", [](Rig& r) { r.body.destroy(); }, false},
        {"neither set",
         [](Rig& r) {
             r.detach->childObject.reset();
             r.detach->parentObject.reset();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.configure(r);
        r.ragdoll.setActive(true);
        // Read before the step, in the same frame in which one case has destroyed the body.
        EXPECT_EQ(r.body.parent(), c.released ? nullptr : &r.seat);
        r.e.step();
        r.ragdoll.setActive(false);
        r.ragdoll.setActive(true);
        EXPECT_TRUE(r.log.entries().empty());
    }
}

TEST(DetachChildOnEnable, ReleasedChildKeepsItsWorldPoseAndNoLongerFollows) {
    Rig r;
    // The body sits at (1, 1, 0.25) in the car's space; doubled and turned a quarter about Y that
    // is (0.5, 2, -2), so its world position is (10.5, 2, -6).
    const Vector3 position = r.body.position();
    const Quaternion rotation = r.body.rotation();
    const Vector3 scale = r.body.lossyScale();
    r.ragdoll.setActive(true);
    ASSERT_EQ(r.body.parent(), nullptr);
    expectNear(r.body.position(), position);
    EXPECT_LT(angleBetween(r.body.rotation(), rotation), 1e-3);
    expectNear(r.body.lossyScale(), scale);

    r.car.setPosition({-20, 3, 7});
    r.car.setRotation(Quaternion::angleAxis(-45, {0, 1, 0}));
    r.e.step();
    expectNear(r.body.position(), position);
    EXPECT_LT(angleBetween(r.body.rotation(), rotation), 1e-3);

    // Given a parent again, it is released again at the next enable.
    r.body.setParent(&r.seat);
    // The ragdoll is still active from the first release, so it has to go off before
    // setActive(true) counts as an enable.
    r.ragdoll.setActive(false);
    r.ragdoll.setActive(true);
    EXPECT_EQ(r.body.parent(), nullptr);
}

TEST(DetachChildOnEnable, AnInstanceThatStartsActiveReleasesBeforeTheFirstFrame) {
    Engine e;
    engine::ObjectTemplate templ("wreck", [](GameObject& root) {
        GameObject& door = root.createChild("door");
        door.setLocalPosition({1, 0, 0});
        auto& detach = root.createChild("releaser").addComponent<DetachChildOnEnable>();
        detach.parentObject = root;
        detach.childObject = door;
    });
    // No step follows: the release has to happen within this call, after the template has set both
    // references.
    GameObject& wreck = e.instantiate(templ, {0, 0, 5}, Quaternion::angleAxis(90, {0, 1, 0}));
    EXPECT_EQ(wreck.findChild("door"), nullptr);
    const auto& roots = e.scenes().activeScene().roots();
    const auto door =
        std::find_if(roots.begin(), roots.end(), [](const auto& o) { return o->name() == "door"; });
    // Stops here if the door is not a scene root, because the next lines dereference the iterator.
    ASSERT_NE(door, roots.end());
    EXPECT_EQ((*door)->parent(), nullptr);
    expectNear((*door)->position(), {0, 0, 4}); // local +X turned a quarter about Y
}
