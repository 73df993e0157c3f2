/*
 * Checks that the spawner picks three different templates at random and places them on the first
 * three spawn points in list order, or logs one error and places nothing. SpawnFixture builds the
 * scene and reads the result back as pairs of template name and point index. The spawner works in
 * its first frame, so a Level is only loaded when constructed, and the test calls firstFrame()
 * when its random results are ready.
 */
#include "SpawnFixture.hpp"
#include "game/levels/OptimizedRandomSpawner.hpp"
#include "support/LogCapture.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using engine::LogLevel;
using engine::TemplateRef;
using game::OptimizedRandomSpawner;
using spawn_fixture::SpawnFixture;

namespace {

using Placement = std::vector<std::pair<std::string, int>>;

/// A level whose spawner has `pointCount` spawn points and `templateCount` templates, run
/// through its first frame.
struct Level : SpawnFixture {
    // Initialised after the SpawnFixture base, which holds the engine, and before the constructor
    // body, so lines logged during the load are captured as well.
    testing_support::LogCapture log{e.log()};

    Level(int pointCount, int templateCount, std::uint64_t seed = 0) {
        // Seeds before the load, so whatever the spawner draws later follows from the seed alone.
        e.random().seed(seed);
        load(pointCount, [templateCount](engine::SceneBuilder& b, const auto& pts) {
            auto& s = b.addRoot("spawner").addComponent<OptimizedRandomSpawner>();
            s.prefabs = SpawnFixture::props(templateCount);
            s.spawnPoints = pts;
        });
    }
    void firstFrame() { e.step(); }
};

} // namespace

TEST(OptimizedRandomSpawner, RepeatedDrawsAreDroppedAndTheOrderOfFirstDrawsKept) {
    Level level(3, 5);
    // The draws 4, 4, 1, 4, 0 keep 4, then 1, then 0, as the second and third 4 are repeats.
    // Points aren't drawn: the kept templates go to points 0, 1 and 2 in that order.
    level.e.random().queueResults({4, 4, 1, 4, 0});
    EXPECT_TRUE(level.placed().empty()) << "nothing before the first frame";
    level.firstFrame();
    EXPECT_EQ(level.placed(), (Placement{{"prop4", 0}, {"prop1", 1}, {"prop0", 2}}));
}

namespace {

struct ShapeCase {
    int points;
    int templates;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.points << " points, " << c.templates << " templates";
}

// Googletest accepts only letters, digits and underscores in these names, so the numbers are
// joined by words.
std::string testName(const ShapeCase& c) {
    return "Points" + std::to_string(c.points) + "Templates" + std::to_string(c.templates);
}

} // namespace

class OptimizedRandomSpawnerShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(OptimizedRandomSpawnerShape, ThreeDistinctTemplatesOnTheFirstThreePoints) {
    const ShapeCase& c = GetParam();
    std::vector<Placement> seen;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        Level level(c.points, c.templates, seed);
        level.firstFrame();
        const Placement placed = level.placed();
        // Stops here on a wrong size, so the checks below don't run on a partial placement.
        ASSERT_EQ(placed.size(), 3u);
        std::vector<std::string> names;
        for (std::size_t k = 0; k < placed.size(); ++k) {
            // The k-th placed object must stand on point k, even when there are more points than
            // objects.
            EXPECT_EQ(placed[k].second, static_cast<int>(k));
            names.push_back(placed[k].first);
        }
        // Sorting puts equal names side by side, which is what adjacent_find needs to detect a
        // repeat.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "an index twice";
        EXPECT_TRUE(level.log.entries().empty());
        seen.push_back(placed);
    }
    std::sort(seen.begin(), seen.end());
    // Counts the distinct placements over the twelve seeds. With three templates the same three
    // names come up each time, but a Placement keeps their order, so different orders still count
    // as different.
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1) << "the choice is drawn";
}

INSTANTIATE_TEST_SUITE_P(Config, OptimizedRandomSpawnerShape,
                         testing::Values(ShapeCase{3, 3}, ShapeCase{5, 3}, ShapeCase{3, 6},
                                         ShapeCase{7, 8}),
                         [](const auto& info) { return testName(info.param); });

class OptimizedRandomSpawnerFailure : public testing::TestWithParam<ShapeCase> {};

TEST_P(OptimizedRandomSpawnerFailure, TooFewIsOneErrorLineAndNothingSpawned) {
    const ShapeCase& c = GetParam();
    Level level(c.points, c.templates);
    level.firstFrame();
    EXPECT_TRUE(level.placed().empty());
    EXPECT_EQ(level.log.messages(LogLevel::Error),
              std::vector<std::string>{"Insufficient prefabs or spawn points provided."});
    // Counts entries of every level, so a warning or info line beside the error would fail too.
    EXPECT_EQ(level.log.entries().size(), 1u);
}

// Each side is tried one short of three, then both empty; with 10 points and 2 templates, spare
// points don't make up for the missing template.
INSTANTIATE_TEST_SUITE_P(Config, OptimizedRandomSpawnerFailure,
                         testing::Values(ShapeCase{3, 2}, ShapeCase{2, 3}, ShapeCase{0, 0},
                                         ShapeCase{10, 2}),
                         [](const auto& info) { return testName(info.param); });
