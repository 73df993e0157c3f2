#include "game/levels/RunEndConditions.hpp"
#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/physics/GroundPlane.hpp"
#include "platform/engine/physics/Rigidbody.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

using engine::GameObject;
using engine::Vector3;
using game::RunEndConditions;

namespace {

/// Counts the times its object is switched on: the run-end screen counts a run end at each.
class Shows : public engine::Component {
public:
    std::string_view typeName() const override { return "Shows"; }
    int count = 0;

protected:
    void onEnable() override { ++count; }
};

/// A level of flat ground with a wall across the road at z 10 and the player's car, a
/// 1,000 kg box, sent along +z.
struct Level {
    engine::Engine e;
    GameObject& screen = e.createObject("RunEnd");
    Shows& shows = screen.addComponent<Shows>();
    RunEndConditions& conditions = e.createObject("Level").addComponent<RunEndConditions>();

    explicit Level(bool ground) {
        screen.setActive(false);
        shows.count = 0;
        conditions.runEnd = &screen;
        conditions.boundsMin = {-50, -20, -50};
        conditions.boundsMax = {50, 50, 50};
        if (ground) {
            e.createObject("Ground").addComponent<engine::GroundPlane>();
        }
        GameObject& wall = e.createObject("Wall");
        wall.setPosition({0, 1, 10});
        wall.addComponent<engine::Collider>().size = {10, 2, 1};
    }
    void car(float speed) {
        GameObject& car = e.createObject("Car");
        car.setTag("Player");
        car.setPosition({0, 0.5f, 0});
        car.addComponent<engine::Collider>().size = {1.8f, 1, 4};
        auto& body = car.addComponent<engine::Rigidbody>();
        body.mass = 1000;
        body.setVelocity({0, 0, speed});
    }
    /// The game time at which the run ended, if it did within `seconds`.
    std::optional<double> runFor(double seconds) {
        while (e.time().time() < seconds) {
            e.step();
            if (screen.activeSelf()) {
                return e.time().time();
            }
        }
        return std::nullopt;
    }
};

struct EndCase {
    std::string name;
    bool ground;
    float speed;
    /// Where the run should have ended, in game seconds; none: it goes on.
    std::optional<double> endsAfter;
    std::optional<double> endsBefore;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class RunEndConditionsEnds : public testing::TestWithParam<EndCase> {};

TEST_P(RunEndConditionsEnds, TheRunEndsOnceWhenTheCarHasCrashedAndRestsOrLeavesTheLevel) {
    const EndCase& c = GetParam();
    Level level(c.ground);
    level.car(c.speed);
    const std::optional<double> ended = level.runFor(8);
    if (!c.endsAfter) {
        EXPECT_FALSE(ended) << "ended at " << *ended << " s";
        EXPECT_FALSE(level.conditions.ended());
        return;
    }
    ASSERT_TRUE(ended);
    EXPECT_GT(*ended, *c.endsAfter);
    EXPECT_LT(*ended, *c.endsBefore);
    level.runFor(10);
    EXPECT_TRUE(level.conditions.ended());
    EXPECT_EQ(level.shows.count, 1);
}

// The car reaches the wall after 0.4 s at 20 m/s: 20,000 N·s stops it, and the run ends after
// it has rested 1.5 s. At 1 m/s it touches the wall with 1,000 N·s, no crash: the run goes on.
// Without ground it falls through the bottom of the bounds (20 m in about 2 s).
INSTANTIATE_TEST_SUITE_P(
    Cases, RunEndConditionsEnds,
    testing::Values(EndCase{"CrashedIntoTheWallAndRested", true, 20, 1.9, 3.5},
                    EndCase{"TouchedTheWallGently", true, 1, std::nullopt, std::nullopt},
                    EndCase{"StandsStillUncrashed", true, 0, std::nullopt, std::nullopt},
                    EndCase{"FellOutOfTheLevel", false, 0, 1.8, 2.3}),
    [](const auto& info) { return info.param.name; });

TEST(RunEndConditions, ARunThatEndedAtTheFinishEndsNoMore) {
    Level level(true);
    level.car(20);
    level.screen.setActive(true);
    level.runFor(6);
    EXPECT_TRUE(level.conditions.ended());
    EXPECT_EQ(level.shows.count, 1);
}

TEST(RunEndConditions, ALevelWithoutThePlayersCarEndsNothing) {
    Level level(false);
    EXPECT_FALSE(level.runFor(3));
}

} // namespace
