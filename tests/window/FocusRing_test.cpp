#include "app/window/FocusRing.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using app::FocusMove;
using app::FocusRing;
using app::FocusTarget;

// The garage's buttons as they stand on a 1280 x 720 screen: two on a row at mid height, a
// picture's arrows beside it a little lower, and a bottom row, given out of order.
std::vector<FocusTarget> garage() {
    return {
        {"Play", {930, 610, 176, 72}},         {"Paint", {40, 616, 200, 64}},
        {"Next", {1060, 330, 180, 60}},        {"Previous", {40, 330, 180, 60}},
        {"PictureRight", {1176, 466, 64, 64}}, {"PictureLeft", {800, 470, 64, 60}},
    };
}

std::vector<std::string> walk(FocusRing& ring, FocusMove move, int steps) {
    std::vector<std::string> seen;
    for (int i = 0; i < steps; ++i) {
        ring.move(move);
        seen.push_back(ring.focused() != nullptr ? ring.focused()->id : "");
    }
    return seen;
}

TEST(FocusRing, TabGoesInReadingOrderAndWrapsAround) {
    FocusRing ring;
    ring.update(garage());
    EXPECT_EQ(ring.focused(), nullptr);
    const std::vector<std::string> order{"Previous", "Next", "PictureLeft", "PictureRight",
                                         "Paint",    "Play", "Previous"};
    EXPECT_EQ(walk(ring, FocusMove::Next, 7), order);
    FocusRing back;
    back.update(garage());
    EXPECT_EQ(walk(back, FocusMove::Previous, 3),
              (std::vector<std::string>{"Play", "Paint", "PictureRight"}));
}

TEST(FocusRing, ArrowsGoToTheNearestTargetThatWay) {
    struct Case {
        const char* from;
        FocusMove move;
        const char* to;
    };
    const Case cases[] = {
        {"Previous", FocusMove::Right, "PictureLeft"}, // the row's next, though lower
        {"Previous", FocusMove::Down, "Paint"},        // not the row's next, far to the side
        {"Paint", FocusMove::Up, "Previous"},
        {"Next", FocusMove::Right, "Next"}, // nothing further that way: it stays
        {"Next", FocusMove::Up, "Next"},
        {"PictureRight", FocusMove::Left, "PictureLeft"},
        {"PictureRight", FocusMove::Down, "Play"},
    };
    for (const Case& c : cases) {
        FocusRing ring;
        ring.update(garage());
        while (ring.focused() == nullptr || ring.focused()->id != c.from) {
            ring.move(FocusMove::Next);
        }
        ring.move(c.move);
        EXPECT_EQ(ring.focused()->id, c.to) << "from " << c.from;
    }
}

TEST(FocusRing, TheFocusFollowsItsTargetAndIsLostWithIt) {
    FocusRing ring;
    ring.update(garage());
    walk(ring, FocusMove::Next, 2);
    ASSERT_EQ(ring.focused()->id, "Next");
    auto moved = garage();
    moved[2].rect.y = 20; // "Next" moves to the top: it keeps the focus
    ring.update(moved);
    EXPECT_EQ(ring.focused()->id, "Next");
    moved.erase(moved.begin() + 2);
    ring.update(moved);
    EXPECT_EQ(ring.focused(), nullptr);
    ring.move(FocusMove::Next);
    EXPECT_EQ(ring.focused()->id, "Previous");
    ring.update({});
    ring.move(FocusMove::Down);
    EXPECT_EQ(ring.focused(), nullptr);
}

} // namespace
