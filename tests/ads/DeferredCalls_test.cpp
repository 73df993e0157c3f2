/*
 * Checks a queue of timed calls, in which runDue() runs what has come due by the given time and
 * hands each call its own due time. The calls write into locals of the test, which makes their
 * order, cancelling and release visible.
 */
#include "platform/ads/DeferredCalls.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ads {
namespace {

TEST(DeferredCalls, RunsDueCallsByTimeThenByAddingOrder) {
    DeferredCalls calls;
    std::vector<std::string> ran;
    calls.add(2, [&](double) { ran.push_back("b at 2"); });
    calls.add(1, [&](double) { ran.push_back("a at 1"); });
    calls.add(2, [&](double) { ran.push_back("c at 2"); });
    calls.add(3, [&](double) { ran.push_back("d at 3"); });

    calls.runDue(2.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"a at 1", "b at 2", "c at 2"}));
    calls.runDue(3);
    EXPECT_EQ(ran.back(), "d at 3");
}

TEST(DeferredCalls, PassesTheDueTimeNotTheClock) {
    DeferredCalls calls;
    double seen = -1;
    calls.add(1.5, [&](double dueTime) { seen = dueTime; });
    calls.runDue(4);
    EXPECT_EQ(seen, 1.5);
}

TEST(DeferredCalls, ACallAddedWhileRunningWaitsForTheNextRun) {
    DeferredCalls calls;
    std::vector<std::string> ran;
    calls.add(1, [&](double dueTime) {
        ran.push_back("first");
        // Already due when added, at 1 in a run up to 2, yet it must wait. Otherwise a call that
        // keeps adding itself could hold one run forever.
        calls.add(dueTime, [&](double) { ran.push_back("added by first"); });
    });
    calls.add(2, [&](double) { ran.push_back("second"); });

    calls.runDue(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    calls.runDue(2);
    EXPECT_EQ(ran.back(), "added by first");
}

TEST(DeferredCalls, ACancelledCallNeverRunsEvenWhenCancelledDuringTheRun) {
    DeferredCalls calls;
    std::vector<std::string> ran;
    const auto early = calls.add(1, [&](double) { ran.push_back("early"); });
    // Declared ahead of the canceller, which captures it by reference, because the id is known
    // only after the third call is added.
    DeferredCalls::Id later = 0;
    calls.add(2, [&](double) {
        ran.push_back("canceller");
        calls.cancel(later);
    });
    later = calls.add(3, [&](double) { ran.push_back("later"); });
    calls.cancel(early);

    calls.runDue(5);
    EXPECT_EQ(ran, (std::vector<std::string>{"canceller"}));
}

TEST(DeferredCalls, ACallDueAfterManyFrameStepsRunsOnTheFrameItIsDue) {
    DeferredCalls calls;
    bool ran = false;
    calls.add(0.5, [&](double) { ran = true; });
    double now = 0;
    for (int frame = 0; frame < 30; ++frame) {
        // Thirty rounded additions of 1/60 may miss 0.5 by a tiny error, and the call must run all
        // the same.
        now += 1.0 / 60.0;
    }
    calls.runDue(now);
    EXPECT_TRUE(ran);
}

TEST(DeferredCalls, DestroysACallRightAfterItRuns) {
    DeferredCalls calls;
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    // Moving the pointer into the closure makes the queued call its only owner.
    calls.add(1, [held = std::move(held)](double) {});
    calls.runDue(0.5);
    EXPECT_FALSE(watch.expired());
    calls.runDue(1);
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace ads
