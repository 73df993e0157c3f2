/*
 * Checks how objects in a parent chain turn local position, rotation and scale into world values,
 * and how world values are written back. The tests build a fresh Engine, place objects in it, then
 * read world values, some of them again after a change that must or must not show. The fixed
 * expected values follow one order: a parent scales a child's offset first, then turns it, then
 * shifts it by its own position.
 */
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <functional>
#include <gtest/gtest.h>

using engine::Engine;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {
// Compares each component with an absolute tolerance, which suits values of the size used here. A
// failure is reported at these lines, not at the caller's.
void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Transform, WorldValuesComposeThroughParents) {
    Engine e;
    GameObject& parent = e.createObject("p");
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalRotation(Quaternion::angleAxis(90, {0, 1, 0}));
    parent.setLocalScale({2, 2, 2});
    GameObject& child = parent.createChild("c");
    child.setLocalPosition({0, 0, 1});
    // +Z turned 90 degrees about +Y points to +X; scaled by 2.
    expectNear(child.position(), {12, 0, 0});
    expectNear(child.lossyScale(), {2, 2, 2});
    // A world position written under a turned and scaled parent has to be converted: (10, 5, 0)
    // lies (0, 5, 0) from the parent, which its scale of 2 makes a local (0, 2.5, 0).
    child.setPosition({10, 5, 0});
    expectNear(child.position(), {10, 5, 0});
}

TEST(Transform, DetachKeepsWorldPositionRotationAndScale) {
    Engine e;
    GameObject& parent = e.createObject("p");
    parent.setLocalPosition({1, 2, 3});
    parent.setLocalRotation(Quaternion::euler(10, 70, 0));
    parent.setLocalScale({1, 3, 1});
    GameObject& child = parent.createChild("c");
    child.setLocalPosition({0, 1, 2});
    child.setLocalRotation(Quaternion::angleAxis(30, {1, 0, 0}));
    const Vector3 pos = child.position();
    const Quaternion rot = child.rotation();
    const Vector3 scale = child.lossyScale();
    // Without a second argument the world values are kept, so the local ones must be recomputed;
    // setParent(&o, false) further down does the opposite.
    child.setParent(nullptr);
    EXPECT_EQ(child.parent(), nullptr);
    expectNear(child.position(), pos);
    EXPECT_NEAR(engine::angleBetween(child.rotation(), rot), 0, 0.05f);
    expectNear(child.lossyScale(), scale);
    // Once detached, the child must no longer be carried along by its former parent.
    parent.setLocalPosition({100, 0, 0});
    expectNear(child.position(), pos);
    ASSERT_EQ(e.scenes().activeScene().roots().size(), 2u);
    EXPECT_TRUE(parent.children().empty());
}

TEST(Transform, LookAtTurnsForwardToTheTargetWithWorldUp) {
    struct Case {
        Vector3 from, target;
    };
    for (const Case& c : {Case{{0, 0, -8}, {0, 0, 0}}, Case{{-5.657f, 0, -5.657f}, {0, 0, 0}},
                          Case{{3, 1, 2}, {-1, 1, 7}}, Case{{0, 0, 0}, {0, 5, 0}}}) {
        Engine e;
        GameObject& cam = e.createObject("cam");
        cam.setPosition(c.from);
        cam.lookAt(c.target);
        const Vector3 forward = cam.rotation() * Vector3{0, 0, 1};
        expectNear(forward, (c.target - c.from).normalized());
        const Vector3 up = cam.rotation() * Vector3{0, 1, 0};
        // Looking straight up, as in the last case, leaves the roll undetermined, so only forward
        // is checked there. Otherwise up, world Y and forward must share a plane, which rules out
        // roll, and a positive up.y rules out hanging upside down.
        if (std::abs(forward.y) < 0.99f) {
            EXPECT_NEAR(engine::dot(engine::cross(up, Vector3{0, 1, 0}), forward), 0, 1e-4f);
            EXPECT_GT(up.y, 0);
        }
    }
}

TEST(Transform, PositiveTurnAboutYCarriesZTowardsX) {
    // Sine and cosine of 45 degrees are equal, so the sign of x alone tells the direction of the
    // turn.
    const Vector3 v = Quaternion::angleAxis(45, {0, 1, 0}) * Vector3{0, 0, -8};
    expectNear(v, {-8 * 0.70710678f, 0, -8 * 0.70710678f});
}

TEST(Transform, WorldValuesReadOnceFollowEveryLaterChangeAboveThem) {
    // The world values of a deep object are read (and kept), then something above changes:
    // the next read must see the change, whichever way it was made.
    struct Case {
        const char* change;
        std::function<void(GameObject& root, GameObject& middle, GameObject& other)> apply;
        Vector3 expected; // the leaf's world position afterwards
    };
    // The leaf starts at (0, 1, 1). Scaling middle by 3 along z stretches only the leaf's offset,
    // giving z = 3; under other at z = 10 the unchanged local values give 10 + 1 = 11.
    const Case cases[] = {
        {"root moved",
         [](GameObject& r, GameObject&, GameObject&) {
             r.setLocalPosition({5, 0, 0});
         },
         {5, 1, 1}},
        {"root turned",
         [](GameObject& r, GameObject&, GameObject&) {
             r.setRotation(Quaternion::angleAxis(90, {0, 1, 0}));
         },
         {1, 1, 0}}, // +Z turned 90 degrees about +Y points to +X
        {"middle scaled",
         [](GameObject&, GameObject& m, GameObject&) {
             m.setLocalScale({1, 1, 3});
         },
         {0, 1, 3}},
        {"middle moved in world",
         [](GameObject&, GameObject& m, GameObject&) {
             m.setPosition({0, 4, 0});
         },
         {0, 4, 1}},
        {"middle moved under another parent, keeping only its local values",
         [](GameObject&, GameObject& m, GameObject& o) { m.setParent(&o, false); },
         {0, 1, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Engine e;
        GameObject& root = e.createObject("root");
        GameObject& middle = root.createChild("middle");
        middle.setLocalPosition({0, 1, 0});
        GameObject& leaf = middle.createChild("leaf");
        leaf.setLocalPosition({0, 0, 1});
        GameObject& other = e.createObject("other");
        other.setLocalPosition({0, 0, 10});
        expectNear(leaf.position(), {0, 1, 1});
        c.apply(root, middle, other);
        expectNear(leaf.position(), c.expected);
    }
}
