/*
 * Checks InterstitialAd as both sender of load and show requests and listener for the SDK's
 * answers. Most cases start a one-object scene, call ready() so the SDK is initialised with an ad
 * loaded and the journal empty, then call LoadAd or ShowAd and run some frames. Others call the
 * listener methods directly, to reach states or unit names the simulated SDK would not give here.
 * Together they pin one rule: a finished show asks for the next ad, while failures, starts, clicks
 * and loads request nothing.
 */
#include "AdsWorld.hpp"
#include "game/ads/InterstitialAd.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using ads_world::AdsWorld;
using ads_world::Lines;
using ads_world::unitScene;
using engine::RuntimePlatform;
using game::InterstitialAd;

namespace {

// The default Android unit id. It is also what ready() loads by default, so the component's ShowAd
// finds its ad there.
const std::string android = "Interstitial_Android";

TEST(InterstitialAd, PicksTheUnitIdOfTheRunningPlatformOnCreation) {
    struct Case {
        RuntimePlatform platform;
        bool configured;
        std::string unitId;
    };
    for (const Case& c : {Case{RuntimePlatform::Android, false, "Interstitial_Android"},
                          Case{RuntimePlatform::IPhonePlayer, false, "Interstitial_iOS"},
                          Case{RuntimePlatform::Editor, false, "Interstitial_Android"},
                          Case{RuntimePlatform::Android, true, "droid-7"},
                          Case{RuntimePlatform::IPhonePlayer, true, "phone-7"},
                          Case{RuntimePlatform::Editor, true, "droid-7"}}) {
        SCOPED_TRACE(std::string(engine::platformName(c.platform)) + " " + c.unitId);
        AdsWorld w(c.platform);
        // The ids are set while the scene is being built because the component picks one on
        // creation.
        w.start({unitScene("menu", [&c](InterstitialAd& unit) {
            if (c.configured) {
                unit._androidAdUnitId = "droid-7";
                unit._iOsAdUnitId = "phone-7";
            }
        })});
        auto& unit = w.find<InterstitialAd>("Ads");
        EXPECT_EQ(unit.adUnitId(), c.unitId);
        // Showing comes before any load on purpose: the component passes the request on without
        // checking that an ad is ready.
        unit.ShowAd();
        unit.LoadAd();
        // The whole journal is compared, which also proves that creating the component logs and
        // requests nothing. No callbacks appear because no frame runs after the two calls.
        EXPECT_EQ(w.journal,
                  (Lines{"log Showing Ad: " + c.unitId, "request show(\"" + c.unitId + "\")",
                         "log Loading Ad: " + c.unitId, "request load(\"" + c.unitId + "\")"}));
    }
}

// One row for each error kind, with the name expected in the log. The text after the name is the
// SDK's own message.
TEST(InterstitialAd, LogsEachLoadErrorKindAndDoesNotRetry) {
    const std::vector<std::pair<ads::LoadError, std::string>> kinds = {
        {ads::LoadError::InitializeFailed, "INITIALIZE_FAILED"},
        {ads::LoadError::InternalError, "INTERNAL_ERROR"},
        {ads::LoadError::InvalidArgument, "INVALID_ARGUMENT"},
        {ads::LoadError::NoFill, "NO_FILL"},
        {ads::LoadError::Timeout, "TIMEOUT"},
        {ads::LoadError::Unknown, "UNKNOWN"}};
    for (const auto& [kind, kindName] : kinds) {
        SCOPED_TRACE(kindName);
        auto config = ads_world::immediate();
        config.loadFailure = kind;
        AdsWorld w(RuntimePlatform::Android, config);
        w.start({unitScene("menu")});
        // Its load has no listener and the journal is cleared afterwards, so the lines checked
        // below come from the component's own LoadAd.
        w.ready();
        w.find<InterstitialAd>("Ads").LoadAd();
        // More frames than the failure takes, giving a retry time to appear as a second request.
        w.e.run(5);
        EXPECT_EQ(w.lines("log "), (Lines{"log Loading Ad: " + android,
                                          "log Error loading Ad Unit: " + android + " - " +
                                              kindName + " - Simulated load failure"}));
        EXPECT_EQ(w.lines("request "), (Lines{"request load(\"" + android + "\")"}));
    }
}

// A failed show differs from a completed one: it is logged, but no new ad is requested, whatever
// the error kind.
TEST(InterstitialAd, LogsEachShowErrorKindAndLoadsNothingAfter) {
    const std::vector<std::pair<ads::ShowError, std::string>> kinds = {
        {ads::ShowError::NotInitialized, "NOT_INITIALIZED"},
        {ads::ShowError::NotReady, "NOT_READY"},
        {ads::ShowError::VideoPlayerError, "VIDEO_PLAYER_ERROR"},
        {ads::ShowError::InvalidArgument, "INVALID_ARGUMENT"},
        {ads::ShowError::NoConnection, "NO_CONNECTION"},
        {ads::ShowError::AlreadyShowing, "ALREADY_SHOWING"},
        {ads::ShowError::InternalError, "INTERNAL_ERROR"},
        {ads::ShowError::Unknown, "UNKNOWN"}};
    for (const auto& [kind, kindName] : kinds) {
        SCOPED_TRACE(kindName);
        auto config = ads_world::immediate();
        config.showFailure = kind;
        AdsWorld w(RuntimePlatform::Android, config);
        w.start({unitScene("menu")});
        w.ready();
        w.find<InterstitialAd>("Ads").ShowAd();
        w.e.run(5);
        EXPECT_EQ(w.lines("log "), (Lines{"log Showing Ad: " + android,
                                          "log Error showing Ad Unit " + android + ": " + kindName +
                                              " - Simulated show failure"}));
        EXPECT_EQ(w.lines("request "), (Lines{"request show(\"" + android + "\")"}));
    }
}

// The component's own unit is the Android default, but both lines say "other", so the text comes
// from the callback's argument. The full journal comparison also shows that neither handler sends
// a request.
TEST(InterstitialAd, FailureLinesNameTheUnitTheSdkReports) {
    AdsWorld w;
    w.start({unitScene("menu")});
    auto& unit = w.find<InterstitialAd>("Ads");
    unit.onAdFailedToLoad("other", ads::LoadError::NoFill, "none left");
    unit.onShowFailure("other", ads::ShowError::NotReady, "not loaded");
    EXPECT_EQ(w.journal, (Lines{"log Error loading Ad Unit: other - NO_FILL - none left",
                                "log Error showing Ad Unit other: NOT_READY - not loaded"}));
}

// A full cycle through the SDK: started and clicked leave no trace of the component; the
// completion asks for the next ad, which loads quietly.
TEST(InterstitialAd, OnlyTheCompletedShowLeadsToAnythingAfterTheRequest) {
    auto config = ads_world::immediate();
    // Makes the SDK report a click during the show, so that callback is covered in the same run.
    config.playerClicks = true;
    AdsWorld w(RuntimePlatform::Android, config);
    w.start({unitScene("menu")});
    w.ready();
    w.find<InterstitialAd>("Ads").ShowAd();
    // Enough frames for the show to start and complete and for the load requested by the
    // completion to be answered.
    w.e.run(4);
    const std::string id = "\"" + android + "\"";
    EXPECT_EQ(w.journal,
              (Lines{"log Showing Ad: " + android, "request show(" + id + ")",
                     "callback onShowStart(" + id + ")", "callback onShowClick(" + id + ")",
                     "callback onShowComplete(" + id + ", COMPLETED)", "log Loading Ad: " + android,
                     "request load(" + id + ")", "callback onAdLoaded(" + id + ")"}));
}

// End tells how each state is reached: by skipping the ad, by letting its time run out, or, for
// Unknown, by calling the listener directly.
TEST(InterstitialAd, EveryCompletionStateRequestsExactlyOneLoad) {
    enum class End { Skip, RunOut, Direct };
    for (const auto& [state, end] : {std::pair{ads::ShowCompletionState::Skipped, End::Skip},
                                     std::pair{ads::ShowCompletionState::Completed, End::RunOut},
                                     std::pair{ads::ShowCompletionState::Unknown, End::Direct}}) {
        const std::string stateName(ads::name(state));
        SCOPED_TRACE(stateName);
        auto config = ads_world::immediate();
        // With the usual duration of 0 the ad could be over before there was a chance to skip it.
        config.adDuration = 10; // the ad stays on screen until skipped or the time runs out
        AdsWorld w(RuntimePlatform::Android, config);
        w.start({unitScene("menu")});
        w.ready();
        auto& unit = w.find<InterstitialAd>("Ads");
        if (end == End::Direct) {
            unit.onShowComplete(android, state);
        } else {
            unit.ShowAd();
            // The SDK answers in its frame step, so the ad is on screen only after this; skipping
            // earlier would find nothing to skip.
            w.e.step();
            ASSERT_TRUE(w.sdk.isShowing());
            if (end == End::Skip) {
                w.sdk.skip();
            }
            // Passes the full duration of 10. For the skipped ad this also shows that the original
            // end time brings no second completion.
            w.e.runFor(11);
            // Checked only here because a direct call bypasses the SDK, which is what traces
            // callbacks into the journal.
            EXPECT_EQ(w.lines("callback onShowComplete"),
                      (Lines{"callback onShowComplete(\"" + android + "\", " + stateName + ")"}));
        }
        w.e.run(3);
        // The longer prefix leaves out the "Showing Ad" line that two of the three cases also
        // write.
        EXPECT_EQ(w.lines("log Loading"), (Lines{"log Loading Ad: " + android}));
        EXPECT_EQ(w.lines("request load"), (Lines{"request load(\"" + android + "\")"}));
    }
}

// The handlers are called directly and the SDK is never initialised, so an entry in the journal
// could come only from the component.
TEST(InterstitialAd, LoadedStartedAndClickedLogAndRequestNothing) {
    AdsWorld w;
    w.start({unitScene("menu")});
    auto& unit = w.find<InterstitialAd>("Ads");
    unit.onAdLoaded(android);
    unit.onShowStart(android);
    unit.onShowClick(android);
    w.e.run(3);
    EXPECT_EQ(w.journal, Lines{});
}

// The component does not track whether its ad is already on screen. It sends both requests, and
// the SDK refuses the second.
TEST(InterstitialAd, TwoShowsInARowSendTwoRequests) {
    AdsWorld w;
    w.start({unitScene("menu")});
    w.ready();
    auto& unit = w.find<InterstitialAd>("Ads");
    unit.ShowAd();
    unit.ShowAd();
    // One frame only: the ad's duration is 0, so further frames would complete it and add a
    // "Loading Ad" line.
    w.e.step();
    EXPECT_EQ(w.lines("log "), (Lines{"log Showing Ad: " + android, "log Showing Ad: " + android,
                                      "log Error showing Ad Unit " + android +
                                          ": ALREADY_SHOWING - An ad is already showing"}));
    EXPECT_EQ(w.lines("request "), (Lines(2, "request show(\"" + android + "\")")));
}

// The scene is replaced while the ad is on screen: the object is freed (run this under the
// address sanitizer), the SDK still holds the component, and its completion still logs and loads;
// after the load's last callback the SDK lets go and nothing is left.
TEST(InterstitialAd, CompletionAfterTheSceneIsReplacedStillLogsAndLoads) {
    AdsWorld w;
    w.start({unitScene("menu"), ads_world::emptyScene("level1")});
    w.ready();
    auto& unit = w.find<InterstitialAd>("Ads");
    // No reference to the object is kept here: that would keep its memory, and the address
    // sanitizer would not see a use of the freed object.
    const std::weak_ptr<engine::Component> component = unit.shared_from_this();
    unit.ShowAd();
    // Asked for right after the show request, so the next frame both starts the ad and replaces
    // the scene.
    w.e.scenes().loadScene("level1");
    w.e.step();
    // Stops here if the scene was not replaced, since the checks below would then prove nothing
    // about a closed scene.
    ASSERT_EQ(w.e.scenes().activeScene().name(), "level1");
    // The scene no longer owns the component, so what keeps it alive is the SDK, which holds its
    // listener while an answer is due.
    EXPECT_FALSE(component.expired());
    EXPECT_TRUE(w.sdk.isShowing());
    // Drops the show request and its start, leaving only what happens after the scene has gone.
    w.journal.clear();
    w.e.run(3);
    const std::string id = "\"" + android + "\"";
    EXPECT_EQ(w.journal,
              (Lines{"callback onShowComplete(" + id + ", COMPLETED)", "log Loading Ad: " + android,
                     "request load(" + id + ")", "callback onAdLoaded(" + id + ")"}));
    // The loaded ad belongs to the SDK, not to the component, so it outlives the component that
    // asked for it.
    EXPECT_TRUE(w.sdk.isLoaded(android));
    EXPECT_TRUE(component.expired());
}

} // namespace
