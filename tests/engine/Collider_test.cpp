/*
 * Checks when a trigger volume reports that other colliders enter, stay and leave. A fixture holds
 * an engine with one volume at the origin; each test adds a probe that writes the volume's calls
 * to a journal, changes the other objects, and runs the engine on to a physics step, where the
 * calls arrive. Comparing the whole journal checks the number of calls and their order together.
 * Tests that are not about the first enter run one step and clear the journal before the part they
 * check.
 */
#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/Physics.hpp"
#include "support/Probe.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <utility>

using engine::Collider;
using engine::Engine;
using engine::GameObject;

namespace {

/// Records the trigger calls of its object as "enter:name@layer/tag" etc.
testing_support::TriggerProbe::Tell withLayerAndTag() {
    // Gives only the part after the colon: object "a" on layer 8 with tag "AI" becomes "a@8/AI".
    // It is read at the time of the call, so an exit shows the layer and tag the object has then.
    return [](Collider& other) {
        return other.object().name() + "@" + std::to_string(other.layer()) + "/" + other.tag();
    };
}

// The journal is declared before the engine and so destroyed after it: a probe that is called
// during the engine's teardown still has a journal to write to.
struct Fixture {
    std::vector<std::string> journal;
    Engine e;
    GameObject* volume = nullptr;

    Fixture() {
        volume = &e.createObject("door");
        auto& c = volume->addComponent<Collider>();
        // The volume spans -2 to 2 on each axis. A car's sphere of radius 0.5 is thus well inside
        // at x 1 and far outside at x 10.
        c.isTrigger = true;
        c.size = {4, 4, 4};
    }
    GameObject& car(std::string name, engine::Vector3 at, int layer = 0,
                    std::string tag = "Untagged") {
        GameObject& o = e.createObject(std::move(name));
        o.setLayer(layer);
        o.setTag(std::move(tag));
        o.setPosition(at);
        auto& c = o.addComponent<Collider>();
        c.shape = Collider::Shape::Sphere;
        c.radius = 0.5f;
        return o;
    }
    void physicsStep() { testing_support::runUntilFixedStep(e); }
};

} // namespace

TEST(Collider, EnterStayExitReachTheVolumesComponents) {
    Fixture f;
    f.volume->addComponent<testing_support::TriggerProbe>(f.journal, withLayerAndTag());
    GameObject& a = f.car("a", {10, 0, 0}, 8, "AI");
    f.physicsStep();
    EXPECT_TRUE(f.journal.empty());
    a.setPosition({1, 0, 0});
    // The first step after the move gives the enter and the second the stay. Of the two steps
    // after the move back, the first gives the exit and the second nothing, which shows that the
    // exit is not repeated.
    f.physicsStep();
    f.physicsStep();
    a.setPosition({10, 0, 0});
    f.physicsStep();
    f.physicsStep();
    EXPECT_EQ(f.journal, (std::vector<std::string>{"enter:a@8/AI", "stay:a@8/AI", "exit:a@8/AI"}));
}

TEST(Collider, TwoInsideOneLeavesTheOtherStays) {
    // Moved away, or destroyed just before a step (it still exists during the step but takes
    // no part in it): either way the leave comes after the other's stay in its step, so it is
    // the last call of the step.
    for (const bool destroy : {false, true}) {
        Fixture f;
        f.volume->addComponent<testing_support::TriggerProbe>(f.journal, withLayerAndTag());
        GameObject& a = f.car("a", {1, 0, 0});
        f.car("b", {-1, 0, 0});
        f.physicsStep();
        f.journal.clear();
        bool left = false;
        const engine::Connection leave = f.e.fixedStep().connect([&](double) {
            // The handler runs at both steps below but may act only at the first: by the second, a
            // destroyed object can already be torn down. exchange() returns the old value, so the
            // branch is taken once.
            if (!std::exchange(left, true)) {
                destroy ? a.destroy() : a.setPosition({10, 0, 0});
            }
        });
        f.physicsStep();
        f.physicsStep();
        // The first two calls belong to the step in which a leaves, the third to the step after
        // it, where b is alone.
        EXPECT_EQ(f.journal, (std::vector<std::string>{"stay:b@0/Untagged", "exit:a@0/Untagged",
                                                       "stay:b@0/Untagged"}))
            << destroy;
    }
}

TEST(Collider, DeactivatedOrDestroyedColliderGetsOneExitAtTheNextEventPoint) {
    for (const bool destroy : {false, true}) {
        Fixture f;
        f.volume->addComponent<testing_support::TriggerProbe>(f.journal, withLayerAndTag());
        GameObject& a = f.car("a", {0, 0, 0});
        f.physicsStep();
        f.journal.clear();
        if (destroy) {
            // Absent at once: the next step gives its exit, before its teardown or after.
            a.destroy();
        } else {
            // The exit waits for the next event point, not inside the call that took the
            // collider away.
            a.setActive(false);
            EXPECT_TRUE(f.journal.empty());
        }
        f.physicsStep();
        // The text is built from the collider when the exit comes, so name, layer and tag have to
        // be readable even after destroy().
        EXPECT_EQ(f.journal, (std::vector<std::string>{"exit:a@0/Untagged"})) << destroy;
        // Further steps, so that a second exit would show up in the count.
        f.physicsStep();
        f.physicsStep();
        EXPECT_EQ(f.journal.size(), 1u) << destroy;
    }
}

TEST(Collider, ParentMovesTheChildCollider) {
    Fixture f;
    f.volume->addComponent<testing_support::TriggerProbe>(f.journal, withLayerAndTag());
    GameObject& carRoot = f.e.createObject("car");
    carRoot.setPosition({20, 0, 0});
    GameObject& body = carRoot.createChild("body");
    body.addComponent<Collider>();
    // With the parent at 20 the child is outside. This step has to pass without a call, or the
    // journal would hold more than the one enter that the parent's move brings.
    f.physicsStep();
    carRoot.setPosition({0, 0, 0});
    f.physicsStep();
    EXPECT_EQ(f.journal, (std::vector<std::string>{"enter:body@0/Untagged"}));
}

TEST(Collider, EveryWayOfMovingItsObjectReachesTheCollider) {
    // Each brings the collider of `leaf` (below `mid`, below `root`, 20 away) into the volume.
    struct Case {
        const char* name;
        std::function<void(GameObject& root, GameObject& mid, GameObject& leaf)> move;
    };
    const std::vector<Case> cases{
        {"the object itself",
         [](GameObject&, GameObject&, GameObject& leaf) {
             leaf.setPosition({0, 0, 0});
         }},
        {"its grandparent",
         [](GameObject& root, GameObject&, GameObject&) {
             // The leaf's place is the sum along the chain: -20 + 0 + 20 = 0.
             root.setPosition({-20, 0, 0});
         }},
        {"its parent turned",
         [](GameObject&, GameObject& mid, GameObject&) {
             // A quarter turn about y, and a move that brings the turned leaf back to 0.
             const engine::Quaternion turn = engine::Quaternion::euler(0, 90, 0);
             mid.setLocalRotation(turn);
             // The leaf ends at this position plus the turned offset. Since the position is that
             // same offset negated, the sum is 0 whichever way a positive angle turns.
             mid.setLocalPosition(engine::Vector3{} - turn * engine::Vector3{20, 0, 0});
         }},
        {"its grandparent moved, read, moved again",
         [](GameObject& root, GameObject&, GameObject&) {
             // Halfway only: the leaf is at 10, still outside, until the second move takes it to
             // 0.
             root.setPosition({-10, 0, 0});
             (void)root.position(); // no child read: the second move walks no child
             root.setPosition({-20, 0, 0});
         }},
        {"read, then its parent moved",
         [](GameObject&, GameObject& mid, GameObject& leaf) {
             // Takes the leaf to 19 and has it read there, so the next move must replace a
             // position that was already worked out.
             mid.setLocalPosition({-1, 0, 0});
             (void)leaf.position();
             mid.setLocalPosition({-20, 0, 0});
         }},
        {"moved under another parent",
         [](GameObject& root, GameObject&, GameObject& leaf) {
             GameObject& other = root.engine().createObject("other");
             other.setPosition({-20, 0, 0});
             // With false the leaf keeps its local offset of 20 and lands at -20 + 20 = 0. Keeping
             // its world position would leave it outside.
             leaf.setParent(&other, false);
         }},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.volume->addComponent<testing_support::TriggerProbe>(f.journal, withLayerAndTag());
        GameObject& root = f.e.createObject("root");
        GameObject& mid = root.createChild("mid");
        GameObject& leaf = mid.createChild("leaf");
        leaf.setLocalPosition({20, 0, 0});
        leaf.addComponent<Collider>();
        // Lets the physics see the leaf outside first, so that the move must be noticed as a
        // change and not just read at the collider's first step.
        f.physicsStep();
        c.move(root, mid, leaf);
        f.physicsStep();
        EXPECT_EQ(f.journal, (std::vector<std::string>{"enter:leaf@0/Untagged"})) << c.name;
    }
}

TEST(Collider, ContactLayersChooseWhichCollidersTheVolumeReports) {
    Fixture f;
    f.volume->addComponent<testing_support::TriggerProbe>(f.journal, withLayerAndTag());
    auto& volume = *f.volume->getComponent<Collider>();
    // One bit for each layer: bit 8 lets a through and keeps out b, on layer 3, although both are
    // inside the volume.
    volume.contactLayers = engine::LayerMask{1u << 8};
    f.car("a", {1, 0, 0}, 8);
    f.car("b", {-1, 0, 0}, 3);
    f.physicsStep();
    EXPECT_EQ(f.journal, (std::vector<std::string>{"enter:a@8/Untagged"}));
    f.journal.clear();
    volume.contactLayers = engine::LayerMask{1u << 3};
    f.physicsStep();
    // Nothing has moved. The new mask alone begins one contact and ends the other, and the enter
    // is told before the exit.
    EXPECT_EQ(f.journal, (std::vector<std::string>{"enter:b@3/Untagged", "exit:a@8/Untagged"}));
}
