#include "platform/engine/TimerWheel.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using engine::TimerWheel;

namespace {

/// One moment of a run: first every timer due by `time` is taken, then the timers of `add`
/// are added. Timers are numbered in the order they are added over the whole run.
struct Moment {
    double time;
    std::vector<int> due; // expected, in order
    std::vector<double> add;
};

struct WheelCase {
    std::string name;
    std::vector<Moment> run;
};

class TimerWheelOrder : public testing::TestWithParam<WheelCase> {};

TEST_P(TimerWheelOrder, HandsBackTheDueTimersInOrder) {
    TimerWheel<int> wheel;
    int added = 0;
    for (const Moment& moment : GetParam().run) {
        std::vector<int> due;
        while (const auto timer = wheel.popDue(moment.time)) {
            due.push_back(*timer);
        }
        EXPECT_EQ(due, moment.due) << "at " << moment.time;
        for (const double deadline : moment.add) {
            wheel.add(deadline, added++);
        }
    }
}

constexpr double kHour = 3600;
const double kInfinity = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

// The lowest level holds the first 16 s in buckets of 1/256 s, the next one about 68 minutes
// in buckets of 16 s, the third about 12 days; beyond lies the overflow list.
constexpr double kDay = 24 * kHour;
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerWheelOrder,
    testing::Values(
        WheelCase{"OneBucketByDeadline",
                  {{0, {}, {0.003, 0.001, 0.002, 0.001}}, {0.01, {1, 3, 2, 0}, {}}}},
        WheelCase{
            "PartOfABucket",
            {{0, {}, {0.0030, 0.0010}}, {0.002, {1}, {}}, {0.0029, {}, {}}, {0.003, {0}, {}}}},
        WheelCase{
            "OneBucketBroughtDownAndAddedDirectly",
            // 0 and 1 start a level up and come down as the lowest level's second turn
            // begins at 16 s; 2 and 3 go straight into the same bucket of the lowest level.
            {{0, {}, {17.502, 17.502}}, {17.25, {}, {17.502, 17.501}}, {17.51, {3, 0, 1, 2}, {}}}},
        WheelCase{"AlmostATurnAheadInTheLowestLevel",
                  // From 10 s, 17.5 s and 25 s lie in the lowest level's next turn, 25 s in a
                  // bucket the cursor has passed in this one; 0 comes down at 16 s, behind them.
                  {{0, {}, {17.502}},
                   {10, {}, {17.502, 17.501, 25}},
                   {17.51, {2, 0, 1}, {}},
                   {24.99, {}, {}},
                   {25, {3}, {}}}},
        WheelCase{"AcrossLevels",
                  {{0, {}, {20 * kHour, 300, 1.5, 0.5, 3 * kHour, 300, 0.75}},
                   {0.5, {3}, {}},
                   {1.5, {6, 2}, {}},
                   {299.99, {}, {}},
                   {300, {1, 5}, {}},
                   {3 * kHour, {4}, {3 * kHour + 1}},
                   {20 * kHour - 0.01, {7}, {}},
                   {20 * kHour, {0}, {}}}},
        WheelCase{"DeadlinesPastTheWheelInOrder",
                  {{0, {}, {30 * kDay, 13 * kDay, 30 * kDay}},
                   {13 * kDay, {1}, {}},
                   {40 * kDay, {0, 2}, {}}}},
        WheelCase{"StoppedClock",
                  // The same limit again hands back only what was added since, behind it.
                  {{0.5, {}, {1.0}}, {0.5, {}, {0.25}}, {0.5, {1}, {}}, {1.0, {0}, {}}}},
        WheelCase{"UnreachableDeadlinesNeverFallDue",
                  {{0, {}, {kInfinity, kNaN, 1.0}}, {100 * kHour, {2}, {}}}}),
    [](const testing::TestParamInfo<WheelCase>& info) { return info.param.name; });

TEST(TimerWheel, TimerAddedWhileTakingComesInItsPlace) {
    TimerWheel<int> wheel;
    wheel.add(1.0, 0);
    wheel.add(1.0, 1);
    wheel.add(2.0, 2);
    std::vector<int> due;
    while (const auto timer = wheel.popDue(2.0)) {
        due.push_back(*timer);
        if (*timer == 0) {
            wheel.add(1.5, 3); // between what is left of the pass
            wheel.add(2.0, 4); // after the equal deadline taken already
            wheel.add(2.5, 5); // not due in this pass
        }
    }
    EXPECT_EQ(due, (std::vector<int>{0, 1, 3, 2, 4}));
    EXPECT_EQ(wheel.popDue(2.5), 5);
}

TEST(TimerWheel, PeekShowsWhatComesNext) {
    TimerWheel<int> wheel;
    wheel.add(0.2, 0);
    wheel.add(0.1, 1);
    wheel.add(0.3, 2);
    EXPECT_EQ(wheel.popDue(0.2), 1);
    ASSERT_NE(wheel.peekDue(0), nullptr);
    EXPECT_EQ(*wheel.peekDue(0), 0);
    EXPECT_EQ(wheel.peekDue(1), nullptr); // 2 is not due in this pass
}

} // namespace
