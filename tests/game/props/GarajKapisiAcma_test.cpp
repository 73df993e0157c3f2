#include "game/props/GarajKapisiAcma.hpp"
#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/LogCapture.hpp"
#include "support/Physics.hpp"
#include "support/Probe.hpp"

#include <gtest/gtest.h>

using engine::Collider;
using engine::Engine;
using engine::GameObject;
using game::GarajKapisiAcma;

namespace {

/// Records, after each trigger call of its object, the call and the door's "yavak" as the
/// door component left it (the watch sits behind the door component on the same object).
testing_support::TriggerProbe::Tell doorState(const engine::Animator& door) {
    return [&door](Collider& other) {
        return other.object().name() + " " + std::string(engine::boolText(door.getBool("yavak")));
    };
}

/// A garage whose door animator has the bool "yavak", and a trigger volume carrying the door
/// component and a watch.
struct Garage {
    std::vector<std::string> journal;
    Engine e;
    testing_support::LogCapture log{e.log()};
    engine::Animator& door = e.createObject("door").addComponent<engine::Animator>();
    GameObject& volume = e.createObject("gate");
    GarajKapisiAcma& opener = volume.addComponent<GarajKapisiAcma>();

    Garage() {
        door.states = {{.name = "closed", .length = 1}, {.name = "open", .length = 1}};
        door.defaultState = "closed";
        door.boolParameters = {{"yavak", false}};
        auto& trigger = volume.addComponent<Collider>();
        trigger.isTrigger = true;
        trigger.size = {4, 4, 4};
        volume.addComponent<testing_support::TriggerProbe>(journal, doorState(door));
        opener.sex = door;
    }
    GameObject& car(std::string name, engine::Vector3 at, std::string tag = "Untagged",
                    int layer = 0) {
        GameObject& o = e.createObject(std::move(name));
        o.setTag(std::move(tag));
        o.setLayer(layer);
        o.setPosition(at);
        o.addComponent<Collider>().shape = Collider::Shape::Sphere;
        return o;
    }
    void physicsStep() { testing_support::runUntilFixedStep(e); }
    std::vector<std::string> stepJournal() {
        journal.clear();
        physicsStep();
        return journal;
    }
};

using Lines = std::vector<std::string>;

} // namespace

TEST(GarajKapisiAcma, TwoCollidersInsideOneLeaving) {
    Garage g;
    GameObject& a = g.car("a", {1, 0, 0}, "AI", 8); // no filter by tag or layer
    GameObject& b = g.car("b", {10, 0, 0});
    EXPECT_EQ(g.stepJournal(), (Lines{"enter:a False"})); // nothing at enter
    EXPECT_TRUE(g.log.entries().empty());
    EXPECT_EQ(g.stepJournal(), (Lines{"stay:a True"}));
    b.setPosition({-1, 0, 0});
    g.stepJournal();
    EXPECT_EQ(g.stepJournal(), (Lines{"stay:a True", "stay:b True"}));
    a.setPosition({10, 0, 0});
    // False for that step, its exit being the step's last call; true again at the other's stay.
    EXPECT_EQ(g.stepJournal(), (Lines{"stay:b True", "exit:a False"}));
    EXPECT_FALSE(g.door.getBool("yavak"));
    EXPECT_EQ(g.stepJournal(), (Lines{"stay:b True"}));
    b.setPosition({-10, 0, 0});
    EXPECT_EQ(g.stepJournal(), (Lines{"exit:b False"}));
    EXPECT_TRUE(g.stepJournal().empty());
    EXPECT_FALSE(g.door.getBool("yavak"));
    g.e.step();
    EXPECT_EQ(g.door.currentState(), "closed"); // the animator's own transitions are data
}

TEST(GarajKapisiAcma, OneInfoLinePerStepAndColliderInside) {
    Garage g;
    g.car("a", {1, 0, 0});
    g.car("b", {-1, 0, 0});
    g.physicsStep(); // enter
    for (int step = 1; step <= 5; ++step) {
        g.physicsStep();
        EXPECT_EQ(g.log.count("sex"), 2u * static_cast<std::size_t>(step));
    }
    EXPECT_EQ(g.log.messages(engine::LogLevel::Info).size(), g.log.entries().size());
}

TEST(GarajKapisiAcma, MissingAnimatorIsReportedOnceAndTheLinesGoOn) {
    Garage g;
    g.opener.sex = nullptr;
    GameObject& a = g.car("a", {1, 0, 0});
    g.physicsStep();
    g.physicsStep();
    g.physicsStep();
    a.setPosition({10, 0, 0});
    g.physicsStep();
    EXPECT_EQ(g.log.count("sex"), 3u);
    EXPECT_EQ(g.log.messages(engine::LogLevel::Error),
              (Lines{"GarajKapisiAcma on 'gate': required reference 'sex' is not set; the "
                     "operation is skipped"}));
    EXPECT_FALSE(g.door.getBool("yavak"));
}
