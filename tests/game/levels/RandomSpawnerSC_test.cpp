/*
 * Checks the spawner that draws both a point and a template for each object, with neither list
 * entry used twice. It spawns while the scene is being created, so constructing a Level already
 * gives the finished result and no further step is run. Seeds and queued draws must therefore be
 * set through the `before` hook, ahead of the load. The last group of tests works without a scene
 * and checks how an edit in authoring limits the configured count.
 */
#include "SpawnFixture.hpp"
#include "game/levels/RandomSpawnerSC.hpp"
#include "support/LogCapture.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using engine::LogLevel;
using engine::Ref;
using engine::TemplateRef;
using game::RandomSpawnerSC;
using spawn_fixture::SpawnFixture;

namespace {

const std::string tooFewPoints = "Yeterli spawn noktas\xEF\xBF\xBD yok!";
// The literal is split because a hex escape takes in as many hex digits as follow it; the "da" of
// the next piece would otherwise become part of the last escape.
const std::string tooFewProps = "Yeterli say\xEF\xBF\xBD"
                                "da farkl\xEF\xBF\xBD obje yok!";

using Placement = std::vector<std::pair<std::string, int>>;

/// A level whose spawner has `pointCount` spawn points, the given templates and, when given,
/// the given count (else the class's default). `before` runs on the engine before the load.
struct Level : SpawnFixture {
    Ref<RandomSpawnerSC> spawner;
    // Set up before the constructor body, so it is already listening when the spawner logs during
    // the load.
    testing_support::LogCapture log{e.log()};

    Level(int pointCount, std::vector<TemplateRef> templates, std::optional<int> count,
          const std::function<void(engine::Engine&)>& before = {}) {
        // An empty function is the default and calling one would throw, hence the check. The hook
        // must come before load(), since draws queued afterwards would be too late for the
        // spawner.
        if (before) {
            before(e);
        }
        load(pointCount, [this, templates, count](engine::SceneBuilder& b, const auto& pts) {
            auto& s = b.addRoot("spawner").addComponent<RandomSpawnerSC>();
            s.objectsToSpawn = templates;
            s.spawnPoints = pts;
            // Without a value the component keeps its own default, which the first test relies on.
            if (count) {
                s.numberOfObjectsToSpawn = *count;
            }
            spawner = s;
        });
    }
};

// Drops the points and the placing order, so a test can compare which templates were used whatever
// the draw. Duplicates are kept.
std::vector<std::string> sortedNames(const Placement& placed) {
    std::vector<std::string> out;
    for (const auto& p : placed) {
        out.push_back(p.first);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> sortedPoints(const Placement& placed) {
    std::vector<int> out;
    for (const auto& p : placed) {
        out.push_back(p.second);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The names come in number order, which matches sortedNames only up to prop9: "prop10" would sort
// before "prop2".
std::vector<std::string> propNames(int count) {
    std::vector<std::string> out;
    for (const auto& t : SpawnFixture::props(count)) {
        out.push_back(t->name());
    }
    return out;
}

std::function<void(engine::Engine&)> draws(std::initializer_list<int> values) {
    // An initializer_list doesn't own its elements, so they are copied into a vector that the
    // returned function can keep.
    const std::vector<int> copy(values);
    return [copy](engine::Engine& e) {
        for (int v : copy) {
            // Queues one value per call; the calls add up, and the spawner receives the values in
            // this order.
            e.random().queueResults({v});
        }
    };
}

} // namespace

TEST(RandomSpawnerSC, DefaultCountOfTenUsesEveryPointAndEveryTemplateOnce) {
    EXPECT_EQ(RandomSpawnerSC().numberOfObjectsToSpawn, 10);
    std::vector<Placement> pairings;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        // Passing no count leaves the default of 10, which exactly uses up ten points and ten
        // templates.
        Level level(10, SpawnFixture::props(10), std::nullopt,
                    [seed](engine::Engine& e) { e.random().seed(seed); });
        const Placement placed = level.placed();
        // Together with the next check this shows that each template and each point occurs exactly
        // once, without fixing which goes with which.
        EXPECT_EQ(sortedNames(placed), propNames(10));
        EXPECT_EQ(sortedPoints(placed), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_TRUE(level.log.entries().empty());
        pairings.push_back(placed);
    }
    EXPECT_NE(pairings[0], pairings[1]) << "the pairing is drawn, not fixed";
}

// A count of zero or below is a valid request for nothing, not an error, so the log must stay
// empty too.
TEST(RandomSpawnerSC, ZeroOrNegativeCountSpawnsNothingAndLogsNothing) {
    for (int count : {0, -3}) {
        Level level(2, SpawnFixture::props(2), count);
        EXPECT_TRUE(level.placed().empty()) << count;
        EXPECT_TRUE(level.log.entries().empty()) << count;
    }
}

namespace {

struct FailureCase {
    int points;
    int templates;
    int count;
    std::string line;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.points << " points, " << c.templates << " templates, count " << c.count;
}

std::string testName(const FailureCase& c) {
    return "Points" + std::to_string(c.points) + "Templates" + std::to_string(c.templates) +
           "Count" + std::to_string(c.count);
}

} // namespace

class RandomSpawnerSCFailure : public testing::TestWithParam<FailureCase> {};

// The failure is found before anything is placed: even with 9 templates for a count of 10, none of
// the nine is spawned.
TEST_P(RandomSpawnerSCFailure, OneErrorLineAndNothingSpawned) {
    const FailureCase& c = GetParam();
    Level level(c.points, SpawnFixture::props(c.templates), c.count);
    EXPECT_TRUE(level.placed().empty());
    EXPECT_EQ(level.log.messages(LogLevel::Error), std::vector<std::string>{c.line});
    EXPECT_EQ(level.log.entries().size(), 1u);
}

// Points are checked before templates, so a case short of both, such as 3 and 3 for a count of 10,
// reports the points.
INSTANTIATE_TEST_SUITE_P(Config, RandomSpawnerSCFailure,
                         testing::Values(FailureCase{3, 10, 10, tooFewPoints},
                                         FailureCase{10, 9, 10, tooFewProps},
                                         FailureCase{3, 3, 10, tooFewPoints}, // points win
                                         FailureCase{0, 0, 1, tooFewPoints},
                                         FailureCase{4, 0, 4, tooFewProps}),
                         [](const auto& info) { return testName(info.param); });

TEST(RandomSpawnerSC, PointIsDrawnFirstAndDrawnEntriesLeaveTheirLists) {
    // Points p0..p4, templates t0..t3:
    //   p 4 -> p4, t 0 -> t0; left p0 p1 p2 p3, t1 t2 t3
    //   p 0 -> p0, t 2 -> t3; left p1 p2 p3, t1 t2
    //   p 2 -> p3, t 1 -> t2
    Level level(5, SpawnFixture::props(4), 3, draws({4, 0, 0, 2, 2, 1}));
    // This also pins how entries leave the list. If the last entry were swapped into the gap, the
    // first draw would leave t3 t1 t2, and index 2 would give t2 instead of t3.
    EXPECT_EQ(level.placed(), (Placement{{"prop0", 4}, {"prop3", 0}, {"prop2", 3}}));
}

// Drawing without repeats applies to list entries, not to the templates behind them: a count of 3
// uses up all three entries, two of which are the same rock.
TEST(RandomSpawnerSC, TemplateListedTwiceCanBeSpawnedTwice) {
    const auto rock = SpawnFixture::prop("prop-rock");
    const auto tree = SpawnFixture::prop("prop-tree");
    Level level(3, {rock, tree, rock}, 3);
    EXPECT_EQ(sortedNames(level.placed()),
              (std::vector<std::string>{"prop-rock", "prop-rock", "prop-tree"}));
}

// Four of six entries are drawn, so a spawner that removed them from its configured lists, rather
// than from working copies, would leave only two in each.
TEST(RandomSpawnerSC, ConfiguredListsKeepAllTheirEntriesInOrder) {
    const auto templates = SpawnFixture::props(6);
    Level level(6, templates, 4);
    ASSERT_EQ(level.placed().size(), 4u);
    EXPECT_EQ(level.spawner->objectsToSpawn, templates);
    ASSERT_EQ(level.spawner->spawnPoints.size(), level.points.size());
    for (std::size_t i = 0; i < level.points.size(); ++i) {
        // Compares which object each reference points to, so a changed order fails as well as a
        // missing entry.
        EXPECT_TRUE(level.spawner->spawnPoints[i].sameTarget(level.points[i])) << i;
    }
}

namespace {

struct EditCase {
    int count;
    int points;
    int templates;
    int expected;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << "count " << c.count << " with " << c.points << " points and " << c.templates
        << " templates -> " << c.expected;
}

/// "Count15Points4Templates20", "CountMinus2Points4Templates20".
std::string testName(const EditCase& c) {
    // A minus sign isn't allowed in a test name, so -2 becomes "Minus2".
    const std::string count =
        c.count < 0 ? "Minus" + std::to_string(-c.count) : std::to_string(c.count);
    return "Count" + count + "Points" + std::to_string(c.points) + "Templates" +
           std::to_string(c.templates);
}

} // namespace

class RandomSpawnerSCEdit : public testing::TestWithParam<EditCase> {};

TEST_P(RandomSpawnerSCEdit, ClampsTheCountToTheSpawnPointsOnly) {
    const EditCase& c = GetParam();
    engine::Engine e;
    testing_support::LogCapture quiet(e.log()); // creation with empty lists logs; not under test
    // Adding the component to a live object creates it at once, before the lists can be filled,
    // which is why its creation sees them empty.
    auto& spawner = e.createObject("spawner").addComponent<RandomSpawnerSC>();
    spawner.objectsToSpawn = SpawnFixture::props(c.templates);
    for (int i = 0; i < c.points; ++i) {
        spawner.spawnPoints.emplace_back(e.createObject("point" + std::to_string(i)));
    }
    spawner.numberOfObjectsToSpawn = c.count;
    // Calls the edit callback directly, after the lists and the count are set, because the clamp
    // works from their current values.
    engine::detail::Hooks::onEdit(spawner);
    EXPECT_EQ(spawner.numberOfObjectsToSpawn, c.expected);
}

// 15 with 4 points becomes 4, and no points gives 0. A count of 10 with 12 points but only 2
// templates stays 10, since templates aren't considered, and -2 stays -2 because only the upper
// end is limited.
INSTANTIATE_TEST_SUITE_P(Authoring, RandomSpawnerSCEdit,
                         testing::Values(EditCase{15, 4, 20, 4}, EditCase{3, 4, 20, 3},
                                         EditCase{4, 4, 20, 4}, EditCase{-2, 4, 20, -2},
                                         EditCase{10, 12, 2, 10}, EditCase{5, 0, 5, 0}),
                         [](const auto& info) { return testName(info.param); });
