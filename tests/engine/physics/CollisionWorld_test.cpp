/*
 * Checks which trigger events a collision world reports as colliders move, change or disappear. A
 * test adds colliders, changes them through their ids and calls step, which compares the pairs
 * overlapping now with those of the step before and yields enter, stay and exit events. A pair is
 * directed, trigger first, so two triggers can report each other separately. Most tests go through
 * a fixture that turns events into readable lines, where the order of the lines is checked as well
 * as their content. Because a world remembers its pairs, each expectation depends on the steps
 * before it.
 */
#include "platform/engine/physics/CollisionWorld.hpp"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <string>

namespace {

using engine::BoxShape;
using engine::ColliderId;
using engine::ColliderShape;
using engine::CollisionWorld;
using engine::Quaternion;
using engine::SphereShape;
using engine::TriggerEvent;
using engine::TriggerPhase;
using engine::Vector3;
using testing::ElementsAre;
using testing::IsEmpty;

/// Names colliders and turns each step's events into lines such as "enter zone car".
class CollisionWorldTest : public testing::Test {
protected:
    // Registers the name under the new id, which lines() needs: an event with an unregistered id
    // makes names.at throw. Colliders added straight to the world must therefore be entered in
    // names by hand before their events are turned into lines.
    ColliderId add(const std::string& name, const ColliderShape& shape, Vector3 position,
                   bool trigger, Quaternion rotation = {}, Vector3 scale = {1, 1, 1}) {
        const ColliderId id = world.add(shape, position, rotation, scale, trigger);
        names[id] = name;
        return id;
    }
    // The box size is a full edge length, so a zone reaches 1 to each side of its position.
    ColliderId zone(const std::string& name, Vector3 position = {}) {
        return add(name, BoxShape{{}, {2, 2, 2}}, position, true);
    }
    ColliderId car(const std::string& name, Vector3 position) {
        return add(name, SphereShape{{}, 0.5f}, position, false);
    }
    // setTransform takes the whole placement, so this also resets rotation to none and scale to 1.
    // The ASSERT leaves only this helper on failure; the calling test goes on.
    void move(ColliderId id, Vector3 position) {
        ASSERT_TRUE(world.setTransform(id, position, {}, {1, 1, 1}));
    }

    // Keeps the order of the events, so that comparing the result with a list checks the order
    // too.
    std::vector<std::string> lines(const std::vector<TriggerEvent>& events) {
        std::vector<std::string> out;
        for (const TriggerEvent& e : events) {
            const char* phase = e.phase == TriggerPhase::Enter  ? "enter"
                                : e.phase == TriggerPhase::Stay ? "stay"
                                                                : "exit";
            out.push_back(std::string(phase) + " " + names.at(e.trigger) + " " + names.at(e.other));
        }
        return out;
    }
    // Starts with an empty list on each call, so the lines are those of this one step.
    std::vector<std::string> step() {
        std::vector<TriggerEvent> events;
        world.step(events);
        return lines(events);
    }

    // The test framework builds a new fixture for each test, so no colliders or remembered pairs
    // pass from one test to the next.
    CollisionWorld world;
    // Entries stay after a collider is removed, because its exit event arrives later and still
    // needs the name.
    std::map<ColliderId, std::string> names;
};

TEST_F(CollisionWorldTest, CarDrivingThroughAZoneEntersStaysAndExits) {
    struct Step {
        float x;
        std::vector<std::string> expected;
    };
    // The rows share one world and build on each other: x = 0 gives a stay in the third row, but
    // an enter in the seventh, because the car was outside in between.
    const std::vector<Step> steps{
        {-5, {}},
        {-1.4f, {"enter zone car"}}, // sphere reaches x = -0.9, inside the box's face at -1
        {0, {"stay zone car"}},
        {1.4f, {"stay zone car"}},
        {1.6f, {"exit zone car"}}, // 0.1 clear of the face
        {5, {}},
        {0, {"enter zone car"}},
        {0, {"stay zone car"}},
    };
    zone("zone");
    const ColliderId c = car("car", {-5, 0, 0});
    for (std::size_t i = 0; i < steps.size(); ++i) {
        move(c, {steps[i].x, 0, 0});
        EXPECT_EQ(step(), steps[i].expected) << "step " << i << " at x = " << steps[i].x;
    }
}

TEST_F(CollisionWorldTest, OneOfTwoCarsLeavesWhileTheOtherStays) {
    zone("zone");
    const ColliderId a = car("a", {0.5f, 0, 0});
    car("b", {-0.5f, 0, 0});
    EXPECT_THAT(step(), ElementsAre("enter zone a", "enter zone b"));
    // At x = 4 the sphere spans 3.5 to 4.5, well clear of the zone's face at 1.
    move(a, {4, 0, 0});
    // The leave comes after the other's stay: the last call the zone hears in the step.
    EXPECT_THAT(step(), ElementsAre("stay zone b", "exit zone a"));
    // An exit is reported once; the pair is then forgotten.
    EXPECT_THAT(step(), ElementsAre("stay zone b"));
}

TEST_F(CollisionWorldTest, EventsOfAStepComeAsEntersStaysRemovalExitsExitsEachSorted) {
    zone("near");
    zone("far", {10, 0, 0});
    const ColliderId leaving = car("leaving", {0, 0, 0});
    const ColliderId removed = car("removed", {0, 0.5f, 0});
    const ColliderId staying = car("staying", {10, 0, 0});
    const ColliderId arriving = car("arriving", {20, 0, 0});
    // Within a phase the lines are sorted by trigger and then by other, in the order the colliders
    // were added here, not by name.
    EXPECT_THAT(step(),
                ElementsAre("enter near leaving", "enter near removed", "enter far staying"));

    // At x = 5 the sphere spans 4.5 to 5.5, between near, which ends at 1, and far, which begins
    // at 9, so leaving one zone does not enter the other.
    move(leaving, {5, 0, 0});
    move(arriving, {0, 0, 0});
    move(staying, {10.5f, 0, 0});
    // This collider was added after the leaving one, yet its exit comes first: exits caused by a
    // removal form their own group ahead of those caused by movement.
    ASSERT_TRUE(world.remove(removed));
    EXPECT_THAT(step(), ElementsAre("enter near arriving", "stay far staying", "exit near removed",
                                    "exit near leaving"));
}

// The zone sits at the origin and only it is ever turned. Several cases come in pairs just either
// side of contact, so a test that compared bounding boxes alone would fail the ones expected to
// miss.
TEST_F(CollisionWorldTest, OnlyExactShapeOverlapCounts) {
    struct Case {
        const char* what;
        ColliderShape zoneShape;
        Quaternion zoneRotation;
        ColliderShape carShape;
        Vector3 carPosition;
        bool overlaps;
    };
    const Quaternion none{};
    // Turns the x axis onto the diagonal through (1, 1, 0).
    const Quaternion turned = Quaternion::angleAxis(45, {0, 0, 1});
    // Its corner in the plane is at (1, 1). A sphere at (1.8, 1.8) is 0.8 * 1.414 = 1.13 from it
    // and misses with radius 1; at (1.6, 1.6) the distance is 0.85 and it touches.
    const BoxShape unitBox{{}, {2, 2, 2}};
    // Reaches 2 along its axis but only 0.1 to the sides. Turned by 45 degrees, its axis passes
    // 1.4 * 0.707 = 0.99 from the point (1.4, 0, 0), too far for a sphere of radius 0.2, while (1,
    // 1, 0) lies on the axis at 1.41 from the centre.
    const BoxShape bar{{}, {4, 0.2f, 0.2f}};
    const std::vector<Case> cases{
        // Bounding boxes overlap on the diagonal; the spheres are 0.26 apart.
        {"spheres on the diagonal",
         SphereShape{{}, 1},
         none,
         SphereShape{{}, 1},
         {1.6f, 1.6f, 0},
         false},
        {"spheres touching deeper",
         SphereShape{{}, 1},
         none,
         SphereShape{{}, 1},
         {1.4f, 1.4f, 0},
         true},
        {"sphere beyond a box corner", unitBox, none, SphereShape{{}, 1}, {1.8f, 1.8f, 0}, false},
        {"sphere over a box corner", unitBox, none, SphereShape{{}, 1}, {1.6f, 1.6f, 0}, true},
        // 0.485 from the corner: Bullet's default margin would round the corner off by 0.03.
        {"sphere just over a box's 3D corner",
         unitBox,
         none,
         SphereShape{{}, 0.5f},
         {1.28f, 1.28f, 1.28f},
         true},
        // Bullet keeps a contact of positive distance this close; it is no overlap.
        {"sphere just off a box face", unitBox, none, SphereShape{{}, 0.5f}, {1.51f, 0, 0}, false},
        {"sphere just into a box face", unitBox, none, SphereShape{{}, 0.5f}, {1.49f, 0, 0}, true},
        {"sphere inside a big box",
         BoxShape{{}, {10, 10, 10}},
         none,
         SphereShape{{}, 0.5f},
         {},
         true},
        {"box inside a big sphere", SphereShape{{}, 5}, none, unitBox, {1, 0, 0}, true},
        {"boxes side by side", unitBox, none, unitBox, {2.05f, 0, 0}, false},
        {"boxes overlapping", unitBox, none, unitBox, {1.95f, 1.95f, 0}, true},
        {"bar along x misses a sphere on the diagonal",
         bar,
         none,
         SphereShape{{}, 0.2f},
         {1, 1, 0},
         false},
        {"turned bar reaches a sphere on the diagonal",
         bar,
         turned,
         SphereShape{{}, 0.2f},
         {1, 1, 0},
         true},
        {"bar along x reaches a sphere on the axis",
         bar,
         none,
         SphereShape{{}, 0.2f},
         {1.4f, 0, 0},
         true},
        {"turned bar misses a sphere on the axis",
         bar,
         turned,
         SphereShape{{}, 0.2f},
         {1.4f, 0, 0},
         false},
        {"turned bar misses a box beside it",
         bar,
         turned,
         BoxShape{{}, {0.2f, 0.2f, 0.2f}},
         {1.4f, 0, 0},
         false},
        {"turned bar crosses a box on the diagonal",
         bar,
         turned,
         BoxShape{{}, {0.2f, 0.2f, 0.2f}},
         {-1, -1, 0},
         true},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no pair of an earlier case can turn an enter into a stay
        // or add an exit.
        CollisionWorld w;
        const ColliderId z = w.add(c.zoneShape, {}, c.zoneRotation, {1, 1, 1}, true);
        const ColliderId other = w.add(c.carShape, c.carPosition, {}, {1, 1, 1}, false);
        std::vector<TriggerEvent> events;
        w.step(events);
        // The trigger must come first and the plain collider second; only one direction is
        // reported, as only one of the two is a trigger.
        const std::vector<TriggerEvent> expected{{TriggerPhase::Enter, z, other}};
        EXPECT_EQ(events, c.overlaps ? expected : std::vector<TriggerEvent>{}) << c.what;
    }
}

// The shape stands at the origin and a tiny sphere of radius 0.05 probes one point, so an overlap
// tells whether the placed shape covers that point.
TEST_F(CollisionWorldTest, ScaleRotationAndCentreOffsetPlaceTheShape) {
    struct Case {
        const char* what;
        ColliderShape shape;
        Quaternion rotation;
        Vector3 scale;
        Vector3 probe;
        bool overlaps;
    };
    const Quaternion none{};
    const Quaternion quarterTurn = Quaternion::angleAxis(90, {0, 1, 0}); // +X goes to -Z
    // A unit box scaled by 4 reaches 2 along x, by -4 just as far, and unscaled only 0.5. The
    // sphere stretched along y grows to radius 1.5 in all directions, so it reaches x = 1.4. The
    // box's offset (1, 0, 0) is scaled to (2, 0, 0) and then turned to (0, 0, -2), and the place
    // it would have without the turn must be empty.
    const std::vector<Case> cases{
        {"box stretched along x", BoxShape{{}, {1, 1, 1}}, none, {4, 1, 1}, {1.8f, 0, 0}, true},
        {"box not stretched", BoxShape{{}, {1, 1, 1}}, none, {1, 1, 1}, {1.8f, 0, 0}, false},
        {"mirrored box", BoxShape{{}, {1, 1, 1}}, none, {-4, 1, 1}, {1.8f, 0, 0}, true},
        {"sphere by its largest scale", SphereShape{{}, 0.5f}, none, {1, 3, 1}, {1.4f, 0, 0}, true},
        {"offset box, scaled and turned",
         BoxShape{{1, 0, 0}, {1, 1, 1}},
         quarterTurn,
         {2, 2, 2},
         {0, 0, -2},
         true},
        {"offset box is not at the unturned place",
         BoxShape{{1, 0, 0}, {1, 1, 1}},
         quarterTurn,
         {2, 2, 2},
         {2, 0, 0},
         false},
        {"offset sphere, scaled", SphereShape{{0, 1, 0}, 0.5f}, none, {1, 2, 1}, {0, 2, 0}, true},
    };
    for (const Case& c : cases) {
        CollisionWorld w;
        w.add(c.shape, {}, c.rotation, c.scale, true);
        w.add(SphereShape{{}, 0.05f}, c.probe, {}, {1, 1, 1}, false);
        std::vector<TriggerEvent> events;
        w.step(events);
        // Only the count is checked: one enter for an overlap, nothing otherwise.
        EXPECT_EQ(events.size(), c.overlaps ? 1u : 0u) << c.what;
    }
}

TEST_F(CollisionWorldTest, ChangingShapeOrScaleIsJudgedOnTheNextStep) {
    // The centres are 0.9 * 1.414 = 1.27 apart, less than the radii's sum of 1.5.
    const ColliderId z = add("zone", SphereShape{{}, 1}, {}, true);
    const ColliderId c = add("car", SphereShape{{}, 0.5f}, {0.9f, 0.9f, 0}, false);
    EXPECT_THAT(step(), ElementsAre("enter zone car"));
    // A tall thin box reaching down to (0.8, 0): still inside, now through a box-sphere test.
    ASSERT_TRUE(world.setShape(c, BoxShape{{}, {0.2f, 2, 0.2f}}));
    EXPECT_THAT(step(), ElementsAre("stay zone car"));
    // Now the corner nearest the zone's centre is (0.8, 0.8), at a distance of 1.13, outside the
    // radius of 1.
    ASSERT_TRUE(world.setShape(c, BoxShape{{}, {0.2f, 0.2f, 0.2f}}));
    EXPECT_THAT(step(), ElementsAre("exit zone car"));
    // Doubling the zone's scale gives it radius 2, which takes in that corner although the car was
    // not touched.
    ASSERT_TRUE(world.setTransform(z, {}, {}, {2, 2, 2}));
    EXPECT_THAT(step(), ElementsAre("enter zone car"));
}

TEST_F(CollisionWorldTest, NonTriggerPairsNeverReport) {
    // The spheres overlap deeply, 0.2 apart with radii adding up to 1, so only the missing trigger
    // keeps the step silent.
    car("a", {0, 0, 0});
    car("b", {0.2f, 0, 0});
    EXPECT_THAT(step(), IsEmpty());
}

TEST_F(CollisionWorldTest, TwoTriggersReportToEachOther) {
    const ColliderId a = zone("a");
    zone("b", {1, 0, 0});
    EXPECT_THAT(step(), ElementsAre("enter a b", "enter b a"));
    EXPECT_THAT(step(), ElementsAre("stay a b", "stay b a"));
    // Only the direction in which a is the trigger ends; a is still a collider, so b goes on
    // reporting it.
    ASSERT_TRUE(world.setTrigger(a, false));
    EXPECT_THAT(step(), ElementsAre("stay b a", "exit a b"));
    // The pair starts afresh with an enter, though neither box has moved since the first step.
    ASSERT_TRUE(world.setTrigger(a, true));
    EXPECT_THAT(step(), ElementsAre("enter a b", "stay b a"));
}

// An owner is told apart by its address: owner and slot both hold 0 and still count as two owners.
TEST_F(CollisionWorldTest, CollidersOfOneOwnerNeverMeet) {
    const ColliderId volume = zone("volume");
    const ColliderId body = car("body", {});
    const ColliderId other = car("other", {0.5f, 0, 0});
    const int owner = 0;
    const int slot = 0; // a later collider in the slot of a removed one is no longer the owner's
    ASSERT_TRUE(world.setOwner(volume, &owner));
    ASSERT_TRUE(world.setOwner(body, &owner));
    // The body sits at the centre of the volume but shares its owner, so only the other car is
    // reported.
    EXPECT_THAT(step(), ElementsAre("enter volume other"));
    ASSERT_TRUE(world.remove(body));
    // It was given no owner, so the volume must meet it; an owner left behind in the slot would
    // hide it.
    const ColliderId reused = car("reused", {});
    EXPECT_THAT(step(), ElementsAre("enter volume reused", "stay volume other"));
    // Sharing an owner ends a pair already reported, with an exit, though nothing moved.
    ASSERT_TRUE(world.setOwner(other, &owner));
    EXPECT_THAT(step(), ElementsAre("stay volume reused", "exit volume other"));
    ASSERT_TRUE(world.setOwner(reused, &slot));
    EXPECT_THAT(step(), ElementsAre("stay volume reused"));
    ASSERT_TRUE(world.remove(reused));
    EXPECT_FALSE(world.setOwner(reused, &owner));
}

// Steps in which nothing changes report the same pairs; whatever changes after them is seen.
TEST_F(CollisionWorldTest, AChangeAfterStillStepsIsSeen) {
    using Change = std::function<void(CollisionWorld&, ColliderId car, ColliderId zone)>;
    // Static, so the lambdas below can take its address without capturing it.
    static const int owner = 0;
    const std::vector<std::pair<std::string, Change>> changes = {
        {"moved away",
         [](CollisionWorld& w, ColliderId c, ColliderId) {
             w.setTransform(c, {5, 0, 0}, {}, {1, 1, 1});
         }},
        {"shrunk",
         [](CollisionWorld& w, ColliderId c, ColliderId) {
             // The car's position stays; the new shape's own offset puts the sphere at x = 3.5,
             // outside the zone.
             w.setShape(c, SphereShape{{3, 0, 0}, 0.1f});
         }},
        {"another layer", [](CollisionWorld& w, ColliderId c, ColliderId) { w.setLayer(c, 3); }},
        {"disabled", [](CollisionWorld& w, ColliderId c, ColliderId) { w.setEnabled(c, false); }},
        {"removed", [](CollisionWorld& w, ColliderId c, ColliderId) { w.remove(c); }},
        {"one owner",
         [](CollisionWorld& w, ColliderId c, ColliderId z) {
             w.setOwner(c, &owner);
             w.setOwner(z, &owner);
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Drops the colliders and pairs of the previous change, so the first step below gives a
        // lone enter.
        world.clear();
        // Added directly because the fixture's add takes no layers. The mask names only layer 0,
        // where the car starts, so moving the car to layer 3 ends the pair.
        const ColliderId z = world.add(BoxShape{{}, {2, 2, 2}}, {}, {}, {1, 1, 1}, true, nullptr, 0,
                                       engine::LayerMask{1u});
        names[z] = "zone";
        const ColliderId c = car("car", {0.5f, 0, 0});
        EXPECT_THAT(step(), ElementsAre("enter zone car"));
        EXPECT_THAT(step(), ElementsAre("stay zone car"));
        // A second step without changes, so the change below arrives after the world has already
        // repeated its result.
        EXPECT_THAT(step(), ElementsAre("stay zone car"));
        change(world, c, z);
        EXPECT_THAT(step(), ElementsAre("exit zone car"));
        // The exit must not come again once the change has been taken in.
        EXPECT_THAT(step(), IsEmpty());
    }
}

TEST_F(CollisionWorldTest, RemovingACarInsideGivesOneExitThenNothing) {
    zone("zone");
    const ColliderId c = car("car", {});
    int tag = 7;
    ASSERT_TRUE(world.setUserData(c, &tag));
    EXPECT_THAT(step(), ElementsAre("enter zone car"));
    ASSERT_TRUE(world.remove(c));

    std::vector<TriggerEvent> events;
    world.step(events);
    ASSERT_EQ(events.size(), 1u);
    // The event carries the id of the collider as it was, although that id no longer names
    // anything in the world.
    EXPECT_EQ(events[0].other, c);
    EXPECT_EQ(events[0].otherUserData, &tag); // the value it had when removed
    EXPECT_THAT(lines(events), ElementsAre("exit zone car"));
    EXPECT_THAT(step(), IsEmpty());
    EXPECT_THAT(step(), IsEmpty());
}

TEST_F(CollisionWorldTest, RemovingAZoneGivesOneExitPerCarInside) {
    const ColliderId z = zone("zone");
    car("a", {0.5f, 0, 0});
    car("b", {-0.5f, 0, 0});
    step();
    // The exits of a removed trigger are reported too, one for each collider it held, sorted like
    // other events.
    ASSERT_TRUE(world.remove(z));
    EXPECT_THAT(step(), ElementsAre("exit zone a", "exit zone b"));
    EXPECT_THAT(step(), IsEmpty());
}

TEST_F(CollisionWorldTest, DrainedRemovalExitsAreNotReportedAgain) {
    zone("zone");
    const ColliderId c = car("car", {});
    step();
    ASSERT_TRUE(world.remove(c));
    std::vector<TriggerEvent> events;
    // Takes the exits of removed colliders without waiting for a step; the next step must then
    // leave them out.
    world.drainRemovalExits(events);
    EXPECT_THAT(lines(events), ElementsAre("exit zone car"));
    EXPECT_THAT(step(), IsEmpty());
}

TEST_F(CollisionWorldTest, DisablingInsideGivesOneExitAndEnablingEntersAgain) {
    zone("zone");
    const ColliderId c = car("car", {});
    EXPECT_THAT(step(), ElementsAre("enter zone car"));
    ASSERT_TRUE(world.setEnabled(c, false));
    EXPECT_THAT(step(), ElementsAre("exit zone car"));
    EXPECT_THAT(step(), IsEmpty());
    // The call succeeds, so a disabled collider keeps its id and takes a new placement, which
    // counts once it is enabled again.
    move(c, {0.1f, 0, 0}); // moving while disabled reports nothing
    EXPECT_THAT(step(), IsEmpty());
    ASSERT_TRUE(world.setEnabled(c, true));
    EXPECT_THAT(step(), ElementsAre("enter zone car"));
    EXPECT_THAT(step(), ElementsAre("stay zone car"));
}

TEST_F(CollisionWorldTest, DisablingAndEnablingBetweenStepsExitsThenEntersAgain) {
    zone("zone");
    const ColliderId c = car("car", {});
    step();
    // The collider is enabled again by the time of the step, so comparing states at the steps
    // alone would give a stay. The interruption has to be remembered when it happens. Its exit
    // comes ahead of the enter here, unlike other exits, so a listener sees the pair end before it
    // begins again.
    ASSERT_TRUE(world.setEnabled(c, false));
    ASSERT_TRUE(world.setEnabled(c, true));
    EXPECT_THAT(step(), ElementsAre("exit zone car", "enter zone car"));
    EXPECT_THAT(step(), ElementsAre("stay zone car"));
}

TEST_F(CollisionWorldTest, RemovingADisabledCarGivesNoSecondExit) {
    zone("zone");
    const ColliderId c = car("car", {});
    step();
    ASSERT_TRUE(world.setEnabled(c, false));
    EXPECT_THAT(step(), ElementsAre("exit zone car"));
    // Disabling has already ended the pair, so the removal has nothing left to report.
    ASSERT_TRUE(world.remove(c));
    EXPECT_THAT(step(), IsEmpty());
}

TEST_F(CollisionWorldTest, StaleIdsNameNothingAndChangeNothing) {
    const ColliderId z = zone("zone");
    const ColliderId old = car("old", {});
    step();
    ASSERT_TRUE(world.remove(old));
    // Lets the exit of the old car out now, so that it cannot appear in the step at the end.
    step();
    int tag = 1;
    const ColliderId reused = world.add(SphereShape{}, {}, {}, {1, 1, 1}, false, &tag);
    names[reused] = "reused";
    EXPECT_EQ(reused.index, old.index); // the slot is reused under a new generation
    EXPECT_NE(reused, old);
    EXPECT_EQ(world.size(), 2u);

    // Each of these calls returns whether the id named a collider, so a stale id has to give
    // false.
    const std::vector<std::function<bool(ColliderId)>> operations{
        [&](ColliderId id) { return world.remove(id); },
        [&](ColliderId id) {
            return world.setTransform(id, {9, 9, 9}, {}, {1, 1, 1});
        },
        [&](ColliderId id) { return world.setShape(id, BoxShape{}); },
        [&](ColliderId id) { return world.setTrigger(id, true); },
        [&](ColliderId id) { return world.setEnabled(id, false); },
        [&](ColliderId id) { return world.setUserData(id, nullptr); },
    };
    // The three kinds of id that name nothing: one whose slot now belongs to another collider, a
    // default one, and one with an index past the slots in use.
    for (const ColliderId stale : {old, ColliderId{}, ColliderId{99, 1}}) {
        EXPECT_FALSE(world.contains(stale));
        EXPECT_EQ(world.userData(stale), nullptr);
        for (const auto& operation : operations) {
            EXPECT_FALSE(operation(stale));
        }
    }
    EXPECT_TRUE(world.contains(reused));
    EXPECT_EQ(world.userData(reused), &tag);
    // This also proves that the new collider was left alone: moved away or disabled it would not
    // enter, and as a trigger it would add a line of its own.
    EXPECT_THAT(step(), ElementsAre("enter zone reused"));
    EXPECT_TRUE(world.contains(z));
}

/// Spheres in a crowd: a third of them triggers, one trigger large enough to hold dozens, all
/// of them moving at random, a few switched off and on, and the crowd spread along each axis in
/// turn, so that the sweep changes axis and repairs or redoes its order. They sit on four
/// layers; in some rounds some triggers report every layer, in others only some, and some
/// colliders change layer or become or stop being triggers. Every step's events must be those that
/// testing every pair of spheres gives, in the documented order.
TEST_F(CollisionWorldTest, CrowdReportsWhatTestingEveryPairReports) {
    // The test's own copy of each collider's state, from which the expected events are worked out.
    // A change made to the world must be made here too, and the defaults must match those of a
    // collider added without layers.
    struct Ball {
        ColliderId id;
        Vector3 at;
        float radius;
        bool trigger;
        bool enabled = true;
        int layer = 0;
        engine::LayerMask contacts = engine::LayerMask::every();
    };
    // The fixed seed makes a failing round come up again on the next run.
    std::mt19937 random(18);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<Ball> balls;
    for (int i = 0; i < 120; ++i) {
        const bool trigger = i % 3 == 0;
        // Ball 0 is the large trigger; the others get radii between 0.3 and 1.3.
        const float radius = i == 0 ? 6.0f : 0.3f + unit(random);
        std::string name = "b";
        name.append(std::to_string(i));
        balls.push_back({add(name, SphereShape{{}, radius}, {}, trigger), {}, radius, trigger});
    }
    // (trigger, other) by their places in `balls`, which are their slots.
    std::set<std::pair<std::size_t, std::size_t>> touched;
    for (int round = 0; round < 60; ++round) {
        // Rounds 0 to 19 spread along x, 20 to 39 along y and 40 to 59 along z.
        const int along = round / 20; // the axis the crowd is spread along
        for (std::size_t i = 0; i < balls.size(); ++i) {
            Ball& b = balls[i];
            // All three coordinates start between 0 and 8; the next statement then moves the one
            // along the spread to between 10 and 70.
            b.at = {unit(random) * 8, unit(random) * 8, unit(random) * 8};
            (along == 0 ? b.at.x : along == 1 ? b.at.y : b.at.z) = 10 + 60 * unit(random);
            move(b.id, b.at);
            // Balls 5, 22, 39 and so on change state in rounds 1, 5, 9 and so on, at most once
            // between two steps.
            if (i % 17 == 5 && round % 4 == 1) {
                b.enabled = !b.enabled;
                ASSERT_TRUE(world.setEnabled(b.id, b.enabled));
            }
            if (round % 10 == 3 && i % 5 == static_cast<std::size_t>(round % 5)) {
                b.layer = static_cast<int>(random() % 4);
                ASSERT_TRUE(world.setLayer(b.id, b.layer));
            }
            if (round % 10 == 8 && i % 7 == 2) {
                b.trigger = !b.trigger;
                ASSERT_TRUE(world.setTrigger(b.id, b.trigger));
            }
            // Round 36 is the first to narrow the masks. Balls whose number also divides by 4, the
            // large one among them, keep reporting every layer. The two random bits may coincide,
            // which leaves a single layer.
            if (round % 10 == 6 && i % 3 == 0) {
                // From round 30 on, most triggers name a layer or two of the four.
                b.contacts = round < 30 || i % 4 == 0
                                 ? engine::LayerMask::every()
                                 : engine::LayerMask{1u << random() % 4 | 1u << random() % 4};
                ASSERT_TRUE(world.setContactLayers(b.id, b.contacts));
            }
        }
        // The set sorts by the trigger's slot and then the other's, the order the world uses
        // within each phase, so walking through it gives the lines in the right order.
        std::set<std::pair<std::size_t, std::size_t>> touching;
        for (std::size_t t = 0; t < balls.size(); ++t) {
            for (std::size_t o = 0; o < balls.size(); ++o) {
                const Ball& a = balls[t];
                const Ball& b = balls[o];
                const Vector3 d = a.at - b.at;
                const float reach = a.radius + b.radius;
                // Only the mask of the trigger is asked, against the layer of the other. Two
                // overlapping triggers are visited in both directions, and each may be reported or
                // not on its own.
                if (t != o && a.trigger && a.enabled && b.enabled && a.contacts.contains(b.layer) &&
                    dot(d, d) < reach * reach) {
                    touching.insert({t, o});
                }
            }
        }
        std::vector<std::string> expected;
        // Adds one line for each pair that passes keep, so the order of the calls below sets the
        // order of the phases.
        const auto report = [&](const char* phase, const auto& pairs, const auto& keep) {
            for (const auto& [t, o] : pairs) {
                if (keep(std::pair{t, o})) {
                    // Appended, not joined with +, which GCC 12 warns about wrongly.
                    std::string& line = expected.emplace_back(phase);
                    line.append(" b").append(std::to_string(t));
                    line.append(" b").append(std::to_string(o));
                }
            }
        };
        // The exits come last, those of a sphere switched off first.
        const auto left = [&](const auto& p) {
            // Both spheres of a remembered pair were enabled in the round before, so one that is
            // disabled now has been switched off since.
            return !balls[p.first].enabled || !balls[p.second].enabled;
        };
        report("enter", touching, [&](const auto& p) { return !touched.contains(p); });
        report("stay", touching, [&](const auto& p) { return touched.contains(p); });
        // These pairs are reported first and skipped by the call after it, so none gets two exits.
        report("exit", touched, left);
        report("exit", touched, [&](const auto& p) { return !left(p) && !touching.contains(p); });
        // Guards against a last round that compares nearly empty lists and so proves little.
        if (round == 59) {
            EXPECT_GT(expected.size(), 20u) << "the masks leave some pairs";
        }
        // Stops at the first wrong round, as later rounds build on the pairs of this one.
        ASSERT_EQ(step(), expected) << "round " << round;
        // Mirrors the world's own memory of the last step, so it must come after the comparison.
        touched = std::move(touching);
    }
}

TEST_F(CollisionWorldTest, ContactLayersKeepOnlyThePairsTheyName) {
    // The trigger is on layer 1 and names only layer 2.
    const ColliderId picky = world.add(BoxShape{{}, {2, 2, 2}}, {}, {}, {1, 1, 1}, true, nullptr, 1,
                                       engine::LayerMask{1u << 2});
    names[picky] = "picky";
    const ColliderId two = car("two", {0.4f, 0, 0});
    const ColliderId three = car("three", {-0.5f, 0, 0});
    ASSERT_TRUE(world.setLayer(two, 2));
    ASSERT_TRUE(world.setLayer(three, 3));
    // Both cars are inside the box; the one on layer 3 is left out by the mask alone.
    EXPECT_THAT(step(), ElementsAre("enter picky two"));

    // A trigger that reports every layer makes its layer meet every layer; the picky one still
    // reports only what it names.
    const ColliderId any = zone("any", {0, 0.5f, 0});
    ASSERT_TRUE(world.setLayer(any, 1));
    // There is no line from picky about any, because any is on layer 1, which picky does not name.
    EXPECT_THAT(step(), ElementsAre("enter any picky", "enter any two", "enter any three",
                                    "stay picky two"));
    ASSERT_TRUE(world.remove(any));
    EXPECT_THAT(step(),
                ElementsAre("stay picky two", "exit any picky", "exit any two", "exit any three"));

    // Changing the mask ends one pair and begins another while all colliders stay where they are.
    ASSERT_TRUE(world.setContactLayers(picky, engine::LayerMask{1u << 3}));
    EXPECT_THAT(step(), ElementsAre("enter picky three", "exit picky two"));
    ASSERT_TRUE(world.setLayer(three, 0));
    EXPECT_THAT(step(), ElementsAre("exit picky three"));
    // The two cars are 0.9 apart with radii adding up to 1, so the new trigger meets the other car
    // as well as the box. The box reports nothing back, since layer 0 is not in its mask.
    ASSERT_TRUE(world.setTrigger(three, true)); // on layer 0, reporting every layer
    EXPECT_THAT(step(), ElementsAre("enter three picky", "enter three two"));
}

} // namespace
