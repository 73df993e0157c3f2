/*
 * Checks that a list can be changed while it is being walked. Removed items are skipped and added
 * ones wait until the outermost walk ends; a sweep then closes the gaps and reports the new slots.
 * Fixture writes those reports into its slot map, so that later removals use current slots.
 */
#include "platform/engine/SlotList.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// Items are pointers into a fixed array, and each knows its slot as the list tells it.
struct Fixture {
    int items[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    engine::SlotList<int*> list;
    std::map<int, std::size_t> slots;

    // The slot is known at once, even during a walk; a later sweep may correct it through the
    // second callback in walk.
    void add(int i) { slots[i] = list.add(&items[i]); }
    std::vector<int> walk(std::function<void(int)> also = {}) {
        std::vector<int> seen;
        list.walk(
            [&](int* item) {
                seen.push_back(*item);
                if (also) {
                    also(*item);
                }
            },
            [&](int* item, std::size_t slot) { slots[*item] = slot; });
        return seen;
    }
};

TEST(SlotList, AWalkSkipsWhatLeftAndNotYetWhatJoinedDuringIt) {
    Fixture f;
    for (int i = 0; i < 4; ++i) {
        f.add(i);
    }
    // 1 takes 2 out ahead of it and itself, and brings 5 in.
    const auto seen = f.walk([&f](int item) {
        if (item == 1) {
            f.list.remove(f.slots[2]);
            f.list.remove(f.slots[1]);
            f.add(5);
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 3}));
    // Slots 1 and 2 were freed, so 3 moves down to slot 1 and 5 takes slot 2.
    EXPECT_EQ(f.list.size(), 3u);
    EXPECT_EQ(f.walk(), (std::vector<int>{0, 3, 5})) << "5 joined at the end of the walk";
    for (const auto& [item, slot] : std::map<int, std::size_t>{{0, 0}, {3, 1}, {5, 2}}) {
        EXPECT_EQ(f.slots[item], slot) << "the sweep told " << item << " its new slot";
        EXPECT_EQ(*f.list.at(slot), item);
    }
}

TEST(SlotList, AWalkInsideAWalkSweepsNothing) {
    Fixture f;
    for (int i = 0; i < 3; ++i) {
        f.add(i);
    }
    std::vector<int> inner;
    f.walk([&](int item) {
        if (item == 0) {
            f.list.remove(f.slots[0]);
            f.add(6);
            // The inner walk ends while the outer one is still at item 0. Closing the gap now
            // would shift items under the outer walk, so 2 has to keep slot 2.
            inner = f.walk();
            EXPECT_EQ(*f.list.at(f.slots[2]), 2) << "no slot moved under the outer walk";
        }
    });
    EXPECT_EQ(inner, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.walk(), (std::vector<int>{1, 2, 6}));
}

TEST(SlotList, FindsAnItemThatWaitsBesideTheListToo) {
    Fixture f;
    f.add(0);
    std::size_t found = engine::SlotList<int*>::npos;
    f.walk([&](int) {
        f.add(4);
        found = f.list.find([](int* item) { return *item == 4; });
    });
    // One item is in the list proper, so the waiting one is numbered on from there.
    EXPECT_EQ(found, 1u);
    EXPECT_EQ(f.list.find([](int* item) { return *item == 7; }), engine::SlotList<int*>::npos);
}

TEST(SlotList, ItemsThatLeaveAndJoinAgainGoToTheEnd) {
    Fixture f;
    for (int i = 0; i < 8; ++i) {
        f.add(i);
    }
    const int* first = f.list.at(0);
    for (int round = 0; round < 100; ++round) {
        f.walk([&f](int item) {
            if (item % 2 == 0) {
                f.list.remove(f.slots[item]);
                // An item that joins again is not visited in the same walk; otherwise the even
                // ones would be moved round without end.
                f.add(item);
            }
        });
    }
    EXPECT_EQ(f.list.size(), 8u);
    // The first round gives 1, 3, 5, 7, 0, 2, 4, 6, and the later rounds leave that order as it
    // is.
    EXPECT_EQ(f.list.at(0), first + 1) << "1 is first now; the order is kept";
}

} // namespace
