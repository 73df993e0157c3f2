/*
 * Runs AdsInitializer in a real engine with a simulated ads SDK and checks the order of requests,
 * callbacks and log lines. adsScene puts the initializer beside an InterstitialAd on one object.
 * Once the scene is live it asks the SDK to initialise, and the completion callback logs and then
 * has the unit load its ad. The cases vary the platform, the SDK's answer and whether scene, unit
 * or SDK is still there when that answer comes. Most compare entries of AdsWorld's journal, while
 * error cases also capture the engine's log by level.
 */
#include "AdsWorld.hpp"
#include "game/ads/AdsInitializer.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using ads_world::AdsWorld;
using ads_world::Lines;
using engine::RuntimePlatform;
using game::AdsInitializer;
using game::InterstitialAd;

namespace {

const std::string android = "Interstitial_Android";

/// The "Ads" object with its interstitial unit and an AdsInitializer pointing at it,
/// configured by `setUp` before creation.
engine::SceneDefinition adsScene(std::string name,
                                 std::function<void(AdsInitializer&)> setUp = {}) {
    // The initializer is added through the second callback because it needs the unit to exist
    // already. setUp is captured by value since the scene keeps this function and runs it again at
    // every load, long after adsScene has returned.
    return ads_world::unitScene(std::move(name), {},
                                [setUp](engine::SceneBuilder&, InterstitialAd& unit) {
                                    auto& init = unit.gameObject().addComponent<AdsInitializer>();
                                    // Set before setUp runs, so that a case can take the reference
                                    // away again.
                                    init.interstitialAd = unit;
                                    if (setUp) {
                                        setUp(init);
                                    }
                                });
}

// The Editor uses the Android id. Test mode is left at its default unless a case turns it off, so
// the lines with True also pin that default.
TEST(AdsInitializer, InitialisesWithTheGameIdOfTheRunningPlatform) {
    struct Case {
        RuntimePlatform platform;
        bool testMode;
        std::string request;
    };
    for (const Case& c :
         {Case{RuntimePlatform::Android, true, "request initialize(\"droid-1\", True)"},
          Case{RuntimePlatform::IPhonePlayer, true, "request initialize(\"phone-1\", True)"},
          Case{RuntimePlatform::Editor, true, "request initialize(\"droid-1\", True)"},
          Case{RuntimePlatform::Android, false, "request initialize(\"droid-1\", False)"}}) {
        SCOPED_TRACE(c.request);
        AdsWorld w(c.platform);
        w.start({adsScene("menu", [&c](AdsInitializer& init) {
            init._androidGameId = "droid-1";
            init._iOSGameId = "phone-1";
            if (!c.testMode) {
                init._testMode = false;
            }
        })});
        // start() has already run one frame, which is enough for the request to be sent.
        EXPECT_EQ(w.lines("request init"), Lines{c.request});
        EXPECT_EQ(w.sdk.testMode(), c.testMode);
    }
}

TEST(AdsInitializer, CompletionIsLoggedThenTheUnitLoads) {
    AdsWorld w;
    w.start({adsScene("menu", [](AdsInitializer& init) { init._androidGameId = "1234"; })});
    // The load is requested from inside the initialization callback, so under immediate() timing
    // its answer comes a frame later than the first one. Two more frames leave room for both.
    w.e.run(2);
    const std::string id = "\"" + android + "\"";
    EXPECT_EQ(w.journal,
              (Lines{"request initialize(\"1234\", True)", "callback onInitializationComplete()",
                     "log Velmar Ads initialization complete.", "log Loading Ad: " + android,
                     "request load(" + id + ")", "callback onAdLoaded(" + id + ")"}));
}

// The first four cases make the SDK fail on demand with a given error. The last injects nothing
// and lets the SDK itself refuse the empty id, so its message differs.
TEST(AdsInitializer, FailureIsLoggedWithTheKindAndNothingLoads) {
    struct Case {
        std::optional<ads::InitializationError> injected;
        std::string gameId;
        std::string line;
    };
    const std::string simulated = " - Simulated initialization failure";
    for (const Case& c :
         {Case{ads::InitializationError::Unknown, "1234", "UNKNOWN" + simulated},
          Case{ads::InitializationError::InternalError, "1234", "INTERNAL_ERROR" + simulated},
          Case{ads::InitializationError::InvalidArgument, "1234", "INVALID_ARGUMENT" + simulated},
          Case{ads::InitializationError::AdBlockerDetected, "1234",
               "AD_BLOCKER_DETECTED" + simulated},
          // The class default, an empty id, goes to the SDK unchanged.
          Case{std::nullopt, "", "INVALID_ARGUMENT - The game id is empty"}}) {
        SCOPED_TRACE(c.line);
        auto config = ads_world::immediate();
        config.initializationFailure = c.injected;
        AdsWorld w(RuntimePlatform::Android, config);
        w.start({adsScene("menu", [&c](AdsInitializer& init) { init._androidGameId = c.gameId; })});
        // Longer than the failure needs, so that a load wrongly sent after it would show up in the
        // requests below.
        w.e.run(3);
        EXPECT_EQ(w.lines("log "), Lines{"log Velmar Ads Initialization Failed: " + c.line});
        EXPECT_EQ(w.lines("request "), Lines{"request initialize(\"" + c.gameId + "\", True)"});
    }
}

// Nothing remembers that the SDK is already initialised: the second scene's new component sends
// the same two requests again, in the same order.
TEST(AdsInitializer, EachLoadOfItsSceneInitialisesAndLoadsAgain) {
    AdsWorld w;
    w.start({adsScene("menu", [](AdsInitializer& init) { init._androidGameId = "1234"; })});
    // Lets the first round finish, so the reload does not overlap a pending answer.
    w.e.run(2);
    w.e.scenes().loadScene("menu");
    w.e.run(3);
    EXPECT_EQ(w.lines("request "),
              (Lines{"request initialize(\"1234\", True)", "request load(\"" + android + "\")",
                     "request initialize(\"1234\", True)", "request load(\"" + android + "\")"}));
    // The count form of the vector constructor: two equal lines, one for each load.
    EXPECT_EQ(w.lines("log Velmar"), Lines(2, "log Velmar Ads initialization complete."));
}

// The garage is left before the SDK has started: the completion still reaches the component,
// whose unit has gone with the scene. That is the normal road, not a fault.
TEST(AdsInitializer, CompletionAfterTheSceneIsReplacedLoadsNothingAndReportsNoError) {
    auto config = ads_world::immediate();
    // Keeps the answer back beyond the frame that start() runs. The scene changes while the
    // request is pending, and runFor(1) below then passes the 0.5 mark.
    config.initializeLatency = 0.5;
    AdsWorld w(RuntimePlatform::Android, config);
    w.start({adsScene("menu", [](AdsInitializer& init) { init._androidGameId = "1234"; }),
             ads_world::emptyScene("level1")});
    testing_support::LogCapture log(w.e.log());
    w.e.scenes().loadScene("level1");
    w.e.runFor(1);
    EXPECT_EQ(w.lines("log "),
              (Lines{"log Velmar Ads initialization complete.",
                     "log AdsInitializer on 'Ads': its scene has closed; no ad is loaded"}));
    // The completion did arrive, as the log shows, but no load request followed it.
    EXPECT_EQ(w.lines("request "), Lines{"request initialize(\"1234\", True)"});
    EXPECT_TRUE(w.sdk.isInitialized());
    EXPECT_TRUE(log.messages(engine::LogLevel::Error).empty());
}

// While the scene is open, a unit that is not there is still a wiring fault of the scene.
TEST(AdsInitializer, CompletionWithTheUnitMissingWhileTheSceneIsOpenIsAnError) {
    AdsWorld w;
    // Attached before start(), so errors from the scene's creation would be caught too.
    testing_support::LogCapture log(w.e.log());
    w.start({adsScene("menu", [](AdsInitializer& init) {
        init._androidGameId = "1234";
        init.interstitialAd = nullptr;
    })});
    w.e.run(2);
    EXPECT_EQ(log.messages(engine::LogLevel::Error),
              Lines{"AdsInitializer on 'Ads': required reference 'interstitialAd' is not set; "
                    "the operation is skipped"});
    // The missing unit stops only the load; the initialization request had already gone out.
    EXPECT_EQ(w.lines("request "), Lines{"request initialize(\"1234\", True)"});
}

// AdsWorld always installs the SDK, so this test builds a bare engine and goes through the steps
// of AdsWorld::start() by hand.
TEST(AdsInitializer, WithoutTheSdkEachComponentReportsOnceAndRequestsNothing) {
    engine::Engine e;
    testing_support::LogCapture log(e.log());
    e.scenes().setBuildList({adsScene("menu")});
    e.scenes().loadScene("menu");
    e.step();
    auto& unit = *e.scenes().activeScene().find("Ads")->getComponent<InterstitialAd>();
    // Both calls need the SDK, yet neither adds another error to the single one expected from the
    // unit. Each still writes its own Info line, which is checked last.
    unit.LoadAd();
    unit.ShowAd();
    e.run(3);
    EXPECT_EQ(log.messages(engine::LogLevel::Error),
              (Lines{"InterstitialAd on 'Ads': the ads SDK is not installed; no ad requests are "
                     "sent",
                     "AdsInitializer on 'Ads': the ads SDK is not installed; no ad requests are "
                     "sent"}));
    EXPECT_EQ(log.messages(engine::LogLevel::Info),
              (Lines{"Loading Ad: " + android, "Showing Ad: " + android}));
}

} // namespace
