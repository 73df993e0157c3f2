/*
 * Drives a session with the commands a player would use, then compares what readState() reports
 * with what those commands should have led to. One test stays in the garage; the other goes out on
 * the road and through three run ends to an ad. Optional parts, such as the car, are asserted
 * before they are read.
 */
#include "app/AppSession.hpp"
#include "app/session/GameState.hpp"

TEST(GameState, TheGarageShowsTheChosenCarAndLevelAndNoRunEnd) {
    AppSession s;
    // The order counts: ColourButton brings up the panel that holds Red.
    s.play({"click Canvas/NextCar", "click Canvas/ColourButton", "click Canvas/ColourPanel/Red",
            "click Canvas/NextLevel"});
    const app::GameState state = app::readState(*s.session);
    EXPECT_EQ(state.scene, "menu");
    ASSERT_TRUE(state.car);
    EXPECT_EQ(state.car->name, "Hatchback");
    EXPECT_EQ(state.car->speed, 0);
    // One click on NextCar leads to index 1, the Hatchback; without it, the road test below drives
    // the Sedan.
    EXPECT_EQ(state.carIndex, 1);
    EXPECT_EQ(state.level, "Otoyol");
    EXPECT_EQ(state.paint, "#ff0000");
    EXPECT_FALSE(state.runEnd);
    EXPECT_FALSE(state.adShowing);
}

TEST(GameState, TheRoadShowsTheCarMovingTheRunEndAndTheAd) {
    AppSession s;
    s.play({"click Canvas/Play", "wait-scene Sehir", "drive 1 0", "wait 2"});
    app::GameState state = app::readState(*s.session);
    ASSERT_TRUE(state.car);
    EXPECT_EQ(state.car->name, "Sedan");
    EXPECT_GT(state.car->speed, 1);
    EXPECT_GT(state.car->position.z, 1);
    // No colour was picked in this session, so the paint is absent instead of a default colour.
    EXPECT_EQ(state.paint, std::nullopt);
    EXPECT_FALSE(state.runEnd);
    // Three run ends: the third offers the ad break; taking it shows the ad.
    for (int run = 1; run <= 3; ++run) {
        // The first run is already under way from the drive above, so only the second and third
        // begin with a restart.
        if (run > 1) {
            s.play({"click Canvas/RunEnd/Restart", "wait 2f", "drive 1 0"});
        }
        s.play({"wait 8"});
        state = app::readState(*s.session);
        EXPECT_TRUE(state.runEnd) << run;
        EXPECT_EQ(state.adBreak, run == 3) << run;
    }
    s.play({"click Canvas/RunEnd/MenuAds", "wait 1"});
    EXPECT_TRUE(app::readState(*s.session).adShowing);
    const std::string report = app::describeState(app::readState(*s.session));
    EXPECT_NE(report.find("ad: an interstitial covers the game"), std::string::npos) << report;
}
