#include "AdsWorld.hpp"
#include "game/ads/VelmarAds.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using ads_world::AdsWorld;
using ads_world::Lines;
using game::InterstitialAd;
using game::VelmarAds;

namespace {

const std::string android = "Interstitial_Android";

/// A run-end screen: the four buttons under "Canvas", the ad unit on "Ads" and `instances`
/// VelmarAds on "RunEnd". `leaveOut` names a reference left unset.
engine::SceneDefinition runEnd(std::string name, int instances = 1, std::string leaveOut = "") {
    return ads_world::unitScene(
        std::move(name), {}, [instances, leaveOut](engine::SceneBuilder& b, InterstitialAd& unit) {
            engine::GameObject& canvas = b.addRoot("Canvas");
            auto button = [&](const std::string& field) {
                engine::Ref<engine::GameObject> ref(canvas.createChild(field));
                return field == leaveOut ? engine::Ref<engine::GameObject>() : ref;
            };
            const auto restart = button("restartBtn");
            const auto menu = button("menuBtn");
            const auto restartAds = button("restartBtnAds");
            const auto menuAds = button("menuBtnAds");
            engine::GameObject& host = b.addRoot("RunEnd");
            for (int i = 0; i < instances; ++i) {
                auto& v = host.addComponent<VelmarAds>();
                if (leaveOut != "adloader") {
                    v.adloader = unit;
                }
                v.restartBtn = restart;
                v.menuBtn = menu;
                v.restartBtnAds = restartAds;
                v.menuBtnAds = menuAds;
            }
        });
}

/// The scenes of the tests: "menu" (0) and the run end "level" twice (1 and 2), so that a
/// reload by build index and a load by name lead to different scenes.
std::vector<engine::SceneDefinition> game(int instances = 1, std::string leaveOut = "") {
    return {ads_world::emptyScene("menu"), runEnd("level", instances, leaveOut),
            runEnd("level", instances, leaveOut)};
}

/// Which pair of buttons the active run-end screen shows: "plain", "ad-break" or the active
/// flags as they are.
std::string shownPair(engine::Engine& e) {
    std::string flags;
    for (const char* b : {"restartBtn", "menuBtn", "restartBtnAds", "menuBtnAds"}) {
        flags +=
            e.scenes().activeScene().find(std::string("Canvas/") + b)->activeSelf() ? '1' : '0';
    }
    return flags == "1100" ? "plain" : flags == "0011" ? "ad-break" : flags;
}

enum class Leave { Plain, AdRestart, AdMenu };

struct RunEndCase {
    int before;
    int after;
    std::string pair;
    Leave leave; // how the run end is left
};

/// Plays one run end after another in the level at index 1, as the table says.
void playRunEnds(const std::vector<RunEndCase>& table) {
    AdsWorld w;
    w.start(game());
    bool restarted = false; // the level has just been reloaded by an ad-break restart
    for (std::size_t i = 0; i < table.size(); ++i) {
        const RunEndCase& c = table[i];
        SCOPED_TRACE("run end " + std::to_string(i + 1));
        EXPECT_EQ(VelmarAds::reklamSayisi, c.before);
        if (!restarted) {
            w.e.scenes().loadScene(1);
            w.e.step(); // the swap
        }
        w.e.step(); // the first frame
        EXPECT_EQ(VelmarAds::reklamSayisi, c.after);
        EXPECT_EQ(shownPair(w.e), c.pair);
        auto& v = w.find<VelmarAds>("RunEnd");
        if (c.leave == Leave::AdRestart) {
            v.restartWithsAdsMethods();
        } else if (c.leave == Leave::AdMenu) {
            v.menuWithAdsMethod();
        } else {
            w.e.scenes().loadScene("menu"); // the plain buttons are bound elsewhere
        }
        w.e.step();
        restarted = c.leave == Leave::AdRestart;
        EXPECT_EQ(w.e.scenes().activeScene().name(), restarted ? "level" : "menu");
    }
}

TEST(VelmarAds, EveryThirdRunEndOffersTheAdBreakWhenItIsTaken) {
    playRunEnds({{0, 1, "plain", Leave::Plain},
                 {1, 2, "plain", Leave::Plain},
                 {2, 3, "ad-break", Leave::AdRestart},
                 {0, 1, "plain", Leave::Plain},
                 {1, 2, "plain", Leave::Plain},
                 {2, 3, "ad-break", Leave::AdMenu},
                 {0, 1, "plain", Leave::Plain}});
}

// A run end at the ad-break count left another way keeps offering the ad break.
TEST(VelmarAds, AnAdBreakNotTakenIsOfferedAgainAtTheNextRunEnd) {
    playRunEnds({{0, 1, "plain", Leave::Plain},
                 {1, 2, "plain", Leave::Plain},
                 {2, 3, "ad-break", Leave::Plain},
                 {3, 4, "ad-break", Leave::Plain},
                 {4, 5, "ad-break", Leave::AdMenu},
                 {0, 1, "plain", Leave::Plain}});
}

TEST(VelmarAds, TwoInstancesInOneSceneCountTwice) {
    AdsWorld w;
    w.start(game(2));
    w.e.scenes().loadScene(1);
    w.e.run(2);
    EXPECT_EQ(VelmarAds::reklamSayisi, 2);
    EXPECT_EQ(shownPair(w.e), "plain");
    w.e.scenes().loadScene(1);
    w.e.run(2);
    EXPECT_EQ(VelmarAds::reklamSayisi, 4);
    EXPECT_EQ(shownPair(w.e), "ad-break");
}

// Both ad-break buttons ask for the ad, reset the count and load at the end of the same frame,
// while the ad is still under way; a show the SDK refuses changes none of that.
TEST(VelmarAds, AdBreakShowsResetsAndLoadsWithoutWaitingForTheAd) {
    struct Case {
        bool restart;
        bool sdkReady;
        std::string scene;
        int buildIndex; // "level" by name would be 1
        Lines afterPress;
    };
    const std::string showing = "log Showing Ad: " + android;
    const std::string request = "request show(\"" + android + "\")";
    for (const Case& c : {Case{true,
                               true,
                               "level",
                               2,
                               {showing, request, "callback onShowStart(\"" + android + "\")"}},
                          Case{false,
                               true,
                               "menu",
                               0,
                               {showing, request, "callback onShowStart(\"" + android + "\")"}},
                          Case{true,
                               false,
                               "level",
                               2,
                               {showing, request,
                                "callback onShowFailure(\"" + android +
                                    "\", NOT_INITIALIZED, \"The SDK is not initialized\")",
                                "log Error showing Ad Unit " + android +
                                    ": NOT_INITIALIZED - The SDK is not initialized"}}}) {
        SCOPED_TRACE(c.scene + (c.sdkReady ? "" : ", refused"));
        AdsWorld w;
        w.start(game());
        if (c.sdkReady) {
            w.ready();
        }
        VelmarAds::reklamSayisi = 2;
        w.e.scenes().loadScene(2);
        w.e.run(2);
        ASSERT_EQ(shownPair(w.e), "ad-break");
        w.journal.clear();
        auto& v = w.find<VelmarAds>("RunEnd");
        if (c.restart) {
            v.restartWithsAdsMethods();
        } else {
            v.menuWithAdsMethod();
        }
        EXPECT_EQ(VelmarAds::reklamSayisi, 0);
        w.e.step();
        EXPECT_EQ(w.journal, c.afterPress);
        EXPECT_EQ(w.e.scenes().activeScene().name(), c.scene);
        EXPECT_EQ(w.e.scenes().activeScene().buildIndex(), c.buildIndex);
        EXPECT_EQ(w.sdk.isShowing(), c.sdkReady);
    }
}

TEST(VelmarAds, AnAbsentReferenceSkipsOnlyItsOwnStep) {
    const std::string missing = "VelmarAds on 'RunEnd': required reference '";
    const std::string skipped = "' is not set; the operation is skipped";
    {
        SCOPED_TRACE("adloader");
        AdsWorld w;
        w.start(game(1, "adloader"));
        VelmarAds::reklamSayisi = 2;
        w.e.scenes().loadScene(1);
        w.e.run(2);
        w.find<VelmarAds>("RunEnd").menuWithAdsMethod();
        w.e.step();
        EXPECT_EQ(w.lines("log "), Lines{"log " + missing + "adloader" + skipped});
        EXPECT_EQ(VelmarAds::reklamSayisi, 0);
        EXPECT_EQ(w.e.scenes().activeScene().name(), "menu");
    }
    {
        SCOPED_TRACE("menuBtnAds");
        AdsWorld w;
        w.start(game(1, "menuBtnAds"));
        VelmarAds::reklamSayisi = 2;
        w.e.scenes().loadScene(1);
        w.e.run(2);
        // Hidden first, then shown: two uses, one line; the other buttons are switched.
        EXPECT_EQ(w.lines("log "), Lines{"log " + missing + "menuBtnAds" + skipped});
        EXPECT_EQ(VelmarAds::reklamSayisi, 3);
        const engine::Scene& scene = w.e.scenes().activeScene();
        EXPECT_FALSE(scene.find("Canvas/restartBtn")->activeSelf());
        EXPECT_FALSE(scene.find("Canvas/menuBtn")->activeSelf());
        EXPECT_TRUE(scene.find("Canvas/restartBtnAds")->activeSelf());
    }
}

} // namespace
