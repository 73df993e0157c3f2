/*
 * Checks that a level places the car chosen in the garage, using the index CarSelector shares as a
 * static. Each test sets that index, loads a scene with a spawner through the fixture, and looks
 * at what was placed and logged. The spawner does its work while the scene loads, before any
 * object's first frame, so the index has to be set before the load.
 */
#include "SpawnFixture.hpp"
#include "game/garage/CarSelector.hpp"
#include "game/levels/CarSpawner.hpp"
#include "support/LogCapture.hpp"
#include "support/Probe.hpp"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using engine::GameObject;
using engine::LogLevel;
using game::CarSelector;
using game::CarSpawner;
using spawn_fixture::SpawnFixture;

namespace {

struct SpawnCase {
    int cars;
    int carIndex;
    std::vector<std::string> placed; // by template name
    std::vector<std::string> errors;
};

void PrintTo(const SpawnCase& c, std::ostream* os) {
    *os << "carIndex " << c.carIndex << " of " << c.cars << " cars";
}

/// "Index3Of4", "IndexMinus1Of4".
std::string testName(const SpawnCase& c) {
    // A gtest name cannot hold '-', so -1 is written as "Minus1".
    const std::string index =
        c.carIndex < 0 ? "Minus" + std::to_string(-c.carIndex) : std::to_string(c.carIndex);
    return "Index" + index + "Of" + std::to_string(c.cars);
}

class CarSpawnerIndex : public testing::TestWithParam<SpawnCase> {};

TEST_P(CarSpawnerIndex, PlacesTheCarAtTheSharedIndexOrReportsIt) {
    const SpawnCase& c = GetParam();
    CarSelector::carIndex = c.carIndex;
    SpawnFixture f;
    testing_support::LogCapture log(f.e.log());
    f.load(2, [&c](engine::SceneBuilder& b, const auto& points) {
        auto& spawner = b.addRoot("spawner").addComponent<CarSpawner>();
        spawner.carPrefabs = SpawnFixture::props(c.cars);
        // The second of two points, so a car put at the first would show up as point 0 in the loop
        // below.
        spawner.spawnPoint = points[1];
    });
    std::vector<std::string> names;
    for (const auto& [name, point] : f.placed()) {
        names.push_back(name);
        EXPECT_EQ(point, 1);
    }
    EXPECT_EQ(names, c.placed);
    EXPECT_EQ(log.messages(LogLevel::Error), c.errors);
    // Together with the check above, this rules out log entries of other levels.
    EXPECT_EQ(log.entries().size(), c.errors.size());
    // A bad index is reported but not corrected; the shared value stays as it was.
    EXPECT_EQ(CarSelector::carIndex, c.carIndex);
}

// Valid indices run from 0 to count - 1. Index 4 of 4 is the first one past the end, and with no
// cars even 0 is out of range.
INSTANTIATE_TEST_SUITE_P(Garage, CarSpawnerIndex,
                         testing::Values(SpawnCase{4, 0, {"prop0"}, {}},
                                         SpawnCase{4, 3, {"prop3"}, {}},
                                         SpawnCase{4, 4, {}, {"Invalid carIndex: 4"}},
                                         SpawnCase{4, 7, {}, {"Invalid carIndex: 7"}},
                                         SpawnCase{4, -1, {}, {"Invalid carIndex: -1"}},
                                         SpawnCase{0, 0, {}, {"Invalid carIndex: 0"}}),
                         [](const auto& info) { return testName(info.param); });

TEST(CarSpawner, TheCarStandsAtTheSpawnPointBeforeAnyFirstFrame) {
    CarSelector::carIndex = 2;
    std::vector<std::string> journal; // outlives the probe, which writes to it at teardown
    // If the probe's callback never ran, this would still be -2 and the last check would fail.
    int pointAtFirstFrame = -2;
    SpawnFixture f;
    f.load(3, [&](engine::SceneBuilder& b, const auto& points) {
        // Listed before the spawner: its first frame still finds the car there.
        auto& probe = b.addRoot("probe").addComponent<testing_support::Probe>(journal);
        probe.atFirstFrame = [&](testing_support::Probe&) {
            GameObject* car = f.e.scenes().activeScene().find("prop2");
            // On failure ASSERT_NE returns from the lambda only; the test goes on and then fails
            // at the point check as well.
            ASSERT_NE(car, nullptr);
            EXPECT_EQ(car->parent(), nullptr);
            pointAtFirstFrame = f.pointOf(*car);
        };
        auto& spawner = b.addRoot("spawner").addComponent<CarSpawner>();
        spawner.carPrefabs = SpawnFixture::props(3);
        spawner.spawnPoint = points[2];
    });
    // The probe has been created and enabled but has had no first frame yet, so that frame falls
    // in the step below.
    EXPECT_EQ(journal, (std::vector<std::string>{"probe:creation", "probe:enable"}));
    f.e.step();
    EXPECT_EQ(pointAtFirstFrame, 2);
}

TEST(CarSpawner, MissingSpawnPointIsReportedAndNoCarPlaced) {
    // Index 0 is valid for the single prefab, which leaves the missing spawn point as the only
    // fault.
    CarSelector::carIndex = 0;
    SpawnFixture f;
    testing_support::LogCapture log(f.e.log());
    f.load(0, [](engine::SceneBuilder& b, const auto&) {
        b.addRoot("spawner").addComponent<CarSpawner>().carPrefabs = SpawnFixture::props(1);
    });
    EXPECT_TRUE(f.placed().empty());
    EXPECT_EQ(log.messages(LogLevel::Error).size(), 1u);
}

} // namespace
