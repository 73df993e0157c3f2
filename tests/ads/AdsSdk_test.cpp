/*
 * Drives the ads SDK through simulated time and checks which callbacks arrive, in which order and
 * on which update. A request delivers nothing by itself: the test then calls advance(), and a
 * probe turns each callback into a line of text in a record that the assertions compare. Most
 * tests share a fixture that holds the record, the probe and an SDK with fixed latencies, while
 * the table of errors builds a new SDK for each case. Faults are injected by replacing the
 * configuration before the request that should fail.
 */
#include "platform/ads/AdsSdk.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ads {
namespace {

const std::string unit = "Interstitial_Android";

// A listener in all three roles that writes each callback it receives as one line into a record
// that outlives it. `then` runs after each line, so a test can act from inside a callback.
class Probe : public InitializationListener, public LoadListener, public ShowListener {
public:
    explicit Probe(std::vector<std::string>& record) : record_(record) {}

    std::function<void(const std::string& line)> then;
    // Error texts are kept apart from the record, so that the expected lines depend on the kind of
    // an error and not on its wording.
    std::vector<std::string> messages;

    void onInitializationComplete() override { write("initialized"); }
    void onInitializationFailed(InitializationError error, std::string message) override {
        messages.push_back(message);
        write("initialization failed " + std::string(name(error)));
    }
    void onAdLoaded(std::string adUnitId) override { write("loaded " + adUnitId); }
    void onAdFailedToLoad(std::string adUnitId, LoadError error, std::string message) override {
        messages.push_back(message);
        write("load failed " + adUnitId + " " + std::string(name(error)));
    }
    void onShowFailure(std::string adUnitId, ShowError error, std::string message) override {
        messages.push_back(message);
        write("show failed " + adUnitId + " " + std::string(name(error)));
    }
    void onShowStart(std::string adUnitId) override { write("show started " + adUnitId); }
    void onShowClick(std::string adUnitId) override { write("clicked " + adUnitId); }
    void onShowComplete(std::string adUnitId, ShowCompletionState state) override {
        write("show completed " + adUnitId + " " + std::string(name(state)));
    }

private:
    void write(const std::string& line) {
        // The line is stored before `then` runs, so whatever a test does from inside the callback
        // finds that callback already recorded.
        record_.push_back(line);
        if (then) {
            then(line);
        }
    }
    std::vector<std::string>& record_;
};

// Latencies that are exact in binary, so a timeline in steps of 0.25 s hits them exactly.
AdsSdkConfig timing() {
    AdsSdkConfig config;
    config.initializeLatency = 1;
    config.loadLatency = 2;
    config.showStartLatency = 0.5;
    // Counted from the start of the ad, not from the request: a show requested at 0 starts at 0.5
    // and completes at 0.5 + 4 = 4.5.
    config.adDuration = 4;
    return config;
}

class AdsSdkTest : public ::testing::Test {
protected:
    // Initialises and loads `unit`; clears the record.
    void ready() {
        // The steps below match the latencies of timing(), 1 s and then 2 s, so a configuration
        // with longer ones would fail the check on isLoaded. It may be called again on an SDK that
        // is already initialised, as the tests that loop over cases do.
        sdk.initialize("1234", true, probe);
        sdk.advance(1);
        sdk.load(unit, probe);
        sdk.advance(2);
        ASSERT_TRUE(sdk.isLoaded(unit));
        record.clear();
    }

    // Advances in steps of 0.25 s for `seconds`; returns each callback stamped with the time,
    // counted from the start of the timeline, of the update that delivered it. Runs `at` with
    // that time before each step.
    std::vector<std::string> timeline(double seconds,
                                      const std::function<void(double now)>& at = {}) {
        std::vector<std::string> stamped;
        // `t` is the time at the end of the step, while `at` gets the time at its beginning. Sums
        // of 0.25 are exact in a double, so `<=` includes the last step: timeline(1) takes four,
        // ending at 0.25, 0.50, 0.75 and 1.00.
        for (double t = 0.25; t <= seconds; t += 0.25) {
            if (at) {
                at(t - 0.25);
            }
            // Taken after `at` has run, so only lines delivered by this update are stamped; a line
            // written inside `at` would be left out.
            const auto before = record.size();
            sdk.advance(0.25);
            for (auto i = before; i < record.size(); ++i) {
                // std::to_string prints six decimals, so the first four characters keep two of
                // them: 0.250000 becomes 0.25. This holds for times below 10.
                stamped.push_back(std::to_string(t).substr(0, 4) + " " + record[i]);
            }
        }
        return stamped;
    }

    // Declared before the probe, which keeps a reference to it, and before the SDK, which may
    // still hold the probe. Members are destroyed in reverse order, so the record goes last.
    std::vector<std::string> record;
    std::shared_ptr<Probe> probe = std::make_shared<Probe>(record);
    AdsSdk sdk{timing()};
};

using Lines = std::vector<std::string>;

// With every latency at zero, each round must leave the record empty after the request and gain
// exactly one line from an update of zero length.
TEST_F(AdsSdkTest, CallbacksNeverRunInsideTheCallEvenWithoutLatency) {
    AdsSdkConfig instant;
    instant.initializeLatency = instant.loadLatency = instant.showStartLatency =
        instant.adDuration = 0;
    sdk.setConfig(instant);
    // Whatever a callback asks for also waits for the next update.
    probe->then = [&](const std::string& line) {
        if (line == "show completed " + unit + " COMPLETED") {
            sdk.load(unit, probe);
        }
    };
    const std::vector<std::pair<std::function<void()>, Lines>> steps = {
        {[&] { sdk.initialize("1234", false, probe); }, {"initialized"}},
        {[&] { sdk.load(unit, probe); }, {"loaded " + unit}},
        {[&] { sdk.show(unit, probe); }, {"show started " + unit}},
        {[] {}, {"show completed " + unit + " COMPLETED"}},
        {[] {}, {"loaded " + unit}},
    };
    // The last two rounds request nothing. The completion arrives one update after the start
    // although the ad lasts 0 s, and the load requested from inside that completion arrives one
    // update later again.
    for (const auto& [request, expected] : steps) {
        request();
        // The streamed message is evaluated only when the check fails, and then the record has a
        // first line to show.
        EXPECT_TRUE(record.empty()) << "delivered inside the call: " << record.front();
        sdk.advance(0);
        EXPECT_EQ(record, expected);
        record.clear();
    }
}

// Stamps start again from zero in each timeline, so they count from the request made just before
// it: the load is stamped 2.00 although the SDK has then run for 3 s.
TEST_F(AdsSdkTest, DeliversEachOutcomeOnTheUpdateItsLatencyEnds) {
    sdk.initialize("1234", true, probe);
    EXPECT_EQ(timeline(1), (Lines{"1.00 initialized"}));
    sdk.load(unit, probe);
    EXPECT_EQ(timeline(2), (Lines{"2.00 loaded " + unit}));
    sdk.show(unit, probe);
    EXPECT_EQ(timeline(5),
              (Lines{"0.50 show started " + unit, "4.50 show completed " + unit + " COMPLETED"}));
}

TEST_F(AdsSdkTest, StateChangesWhenTheOutcomeIsDelivered) {
    sdk.initialize("1234", true, probe);
    EXPECT_FALSE(sdk.isInitialized());
    // The game id and the test mode can be read as soon as initialize() is called; only
    // isInitialized() waits for the outcome.
    EXPECT_EQ(sdk.gameId(), "1234");
    EXPECT_TRUE(sdk.testMode());
    sdk.advance(1);
    EXPECT_TRUE(sdk.isInitialized());

    sdk.load(unit, probe);
    // 1.75 and then 0.25 add up to the load latency of 2, so the two checks stand on either side
    // of the update that delivers the ad.
    sdk.advance(1.75);
    EXPECT_FALSE(sdk.isLoaded(unit));
    sdk.advance(0.25);
    EXPECT_TRUE(sdk.isLoaded(unit));

    // The show takes the ad at once; the game is covered from start to completion.
    sdk.show(unit, probe);
    EXPECT_FALSE(sdk.isLoaded(unit));
    EXPECT_FALSE(sdk.isShowing());
    sdk.advance(0.5);
    EXPECT_TRUE(sdk.isShowing());
    // This reaches 0.5 + 3.75 = 4.25 s after the request, one step short of the completion at 4.5.
    sdk.advance(3.75);
    EXPECT_TRUE(sdk.isShowing());
    sdk.advance(0.25);
    EXPECT_FALSE(sdk.isShowing());
}

TEST_F(AdsSdkTest, KeepsADroppedListenerUntilItsLastCallbackThenLetsGo) {
    auto owner = std::make_shared<Probe>(record);
    std::weak_ptr<Probe> watch = owner;
    // std::exchange passes on the test's only reference and leaves `owner` null. From here on the
    // SDK alone keeps the probe alive, and `watch` expires once it lets go.
    sdk.initialize("1234", true, std::exchange(owner, nullptr));
    sdk.advance(0.75);
    EXPECT_FALSE(watch.expired());
    sdk.advance(0.25);
    EXPECT_EQ(record, (Lines{"initialized"}));
    EXPECT_TRUE(watch.expired());

    owner = std::make_shared<Probe>(record);
    watch = owner;
    sdk.load(unit, std::exchange(owner, nullptr));
    sdk.advance(2);
    EXPECT_EQ(record.back(), "loaded " + unit);
    EXPECT_TRUE(watch.expired());

    // A show keeps it from the request through the start to the completion.
    owner = std::make_shared<Probe>(record);
    watch = owner;
    sdk.show(unit, std::exchange(owner, nullptr));
    sdk.advance(0.5);
    EXPECT_EQ(record.back(), "show started " + unit);
    EXPECT_FALSE(watch.expired());
    sdk.advance(4);
    EXPECT_EQ(record.back(), "show completed " + unit + " COMPLETED");
    EXPECT_TRUE(watch.expired());

    // A refused request keeps it until its failure.
    owner = std::make_shared<Probe>(record);
    watch = owner;
    // The show above used up the only loaded ad, so this one is refused. A refusal has no latency
    // to wait for, but still needs an update, here one of zero length.
    sdk.show(unit, std::exchange(owner, nullptr));
    EXPECT_FALSE(watch.expired());
    sdk.advance(0);
    EXPECT_EQ(record.back(), "show failed " + unit + " NOT_READY");
    EXPECT_TRUE(watch.expired());
}

// With no listener nothing is written to the record, so progress can be followed only through
// isLoaded() and isShowing().
TEST_F(AdsSdkTest, ANullListenerStillRunsTheRequest) {
    sdk.initialize("1234", true, nullptr);
    sdk.advance(1);
    sdk.load(unit, nullptr);
    sdk.advance(2);
    EXPECT_TRUE(sdk.isLoaded(unit));
    sdk.show(unit, nullptr);
    sdk.advance(0.5);
    EXPECT_TRUE(sdk.isShowing());
    sdk.advance(4);
    EXPECT_FALSE(sdk.isShowing());
}

// One row of the error table: `run` makes the requests and advances the time, and `expected` is
// the whole record afterwards, including the lines of any steps that succeeded first.
struct ErrorCase {
    const char* what;
    std::function<void(AdsSdk& sdk, const std::shared_ptr<Probe>& probe)> run;
    Lines expected;
};

TEST(AdsSdkErrors, StateAndArgumentErrorsReachTheListenerByKind) {
    // Unlike the fixture's ready(), this one does not clear the record, so the cases that use it
    // expect "initialized" and "loaded" ahead of their own lines.
    const auto ready = [](AdsSdk& sdk, const std::shared_ptr<Probe>& probe) {
        sdk.initialize("1234", true, probe);
        sdk.advance(1);
        sdk.load(unit, probe);
        sdk.advance(2);
    };
    const std::vector<ErrorCase> cases = {
        {"initialise with an empty game id",
         [](auto& sdk, auto& probe) { sdk.initialize("", true, probe); },
         {"initialization failed INVALID_ARGUMENT"}},
        {"initialise with an unknown game id",
         [](auto& sdk, auto& probe) {
             auto config = timing();
             config.knownGameIds = {"1234"};
             sdk.setConfig(config);
             sdk.initialize("9999", true, probe);
             // Its own id is a known one, yet it fails as well, because it joins the initialise
             // already under way instead of starting another.
             sdk.initialize("1234", true, probe); // shares the outcome of the first
             sdk.advance(1);
         },
         {"initialization failed INVALID_ARGUMENT", "initialization failed INVALID_ARGUMENT"}},
        {"load before any initialise",
         [](auto& sdk, auto& probe) { sdk.load(unit, probe); },
         {"load failed " + unit + " INITIALIZE_FAILED"}},
        {"load after a failed initialise",
         [](auto& sdk, auto& probe) {
             sdk.initialize("", true, probe);
             sdk.advance(1);
             sdk.load(unit, probe);
         },
         {"initialization failed INVALID_ARGUMENT", "load failed " + unit + " INITIALIZE_FAILED"}},
        {"load made while an initialise that fails runs",
         [](auto& sdk, auto& probe) {
             auto config = timing();
             config.initializationFailure = InitializationError::InternalError;
             sdk.setConfig(config);
             sdk.initialize("1234", true, probe);
             // The load is held back while the initialise runs and fails along with it. Only 1 s
             // passes in this case, so the failure does not wait for the load latency of 2 s.
             sdk.load(unit, probe);
             sdk.advance(1);
         },
         {"initialization failed INTERNAL_ERROR", "load failed " + unit + " INITIALIZE_FAILED"}},
        {"load with an empty ad unit id",
         [](auto& sdk, auto& probe) {
             sdk.initialize("1234", true, probe);
             sdk.advance(1);
             // The probe writes its separators even around an empty id, which is why the expected
             // line has two spaces in a row.
             sdk.load("", probe);
         },
         {"initialized", "load failed  INVALID_ARGUMENT"}},
        {"load without fill",
         [](auto& sdk, auto& probe) {
             auto config = timing();
             config.fill = false;
             sdk.setConfig(config);
             sdk.initialize("1234", true, probe);
             sdk.advance(1);
             sdk.load(unit, probe);
             sdk.advance(2);
         },
         {"initialized", "load failed " + unit + " NO_FILL"}},
        {"show before initialise",
         [](auto& sdk, auto& probe) { sdk.show(unit, probe); },
         {"show failed " + unit + " NOT_INITIALIZED"}},
        {"show with an empty ad unit id",
         [&](auto& sdk, auto& probe) {
             ready(sdk, probe);
             sdk.show("", probe);
         },
         {"initialized", "loaded " + unit, "show failed  INVALID_ARGUMENT"}},
        {"show with nothing loaded",
         [](auto& sdk, auto& probe) {
             sdk.initialize("1234", true, probe);
             sdk.advance(1);
             sdk.show(unit, probe);
         },
         {"initialized", "show failed " + unit + " NOT_READY"}},
        {"show of a unit other than the loaded one",
         [&](auto& sdk, auto& probe) {
             ready(sdk, probe);
             sdk.show("Interstitial_iOS", probe);
         },
         {"initialized", "loaded " + unit, "show failed Interstitial_iOS NOT_READY"}},
        {"second show of one loaded ad",
         [&](auto& sdk, auto& probe) {
             ready(sdk, probe);
             sdk.show(unit, probe);
             // 0.5 s starts the show and 4 s more complete it. Its ad is spent by then, so the
             // next show is refused for want of an ad and not because one is on screen.
             sdk.advance(0.5);
             sdk.advance(4);
             sdk.show(unit, probe);
         },
         {"initialized", "loaded " + unit, "show started " + unit,
          "show completed " + unit + " COMPLETED", "show failed " + unit + " NOT_READY"}},
        {"show requested before the previous one started",
         [&](auto& sdk, auto& probe) {
             ready(sdk, probe);
             // Loading the second unit as well ensures that its show is refused because of the
             // show under way, and not as NOT_READY.
             sdk.load("Interstitial_iOS", probe);
             sdk.advance(2);
             sdk.show(unit, probe);
             sdk.show("Interstitial_iOS", probe);
             // This one update delivers both outcomes in order of their due times: the refusal was
             // due at once and the start only after 0.5 s, so the show requested second is
             // answered first.
             sdk.advance(0.5);
         },
         {"initialized", "loaded " + unit, "loaded Interstitial_iOS",
          "show failed Interstitial_iOS ALREADY_SHOWING", "show started " + unit}},
        {"show while an ad is on screen",
         [&](auto& sdk, auto& probe) {
             ready(sdk, probe);
             sdk.show(unit, probe);
             sdk.advance(1);
             // The load is requested 1 s after the show and arrives at 3 s, before the ad on
             // screen ends at 4.5. The unit is therefore loaded again when the next show is
             // refused, so the ad on screen is the reason.
             sdk.load(unit, probe);
             sdk.advance(2);
             sdk.show(unit, probe);
         },
         {"initialized", "loaded " + unit, "show started " + unit, "loaded " + unit,
          "show failed " + unit + " ALREADY_SHOWING"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record, probe and SDK for each case keep state from passing between rows. The
        // record comes first because the probe, which the SDK may hold, refers to it.
        std::vector<std::string> record;
        const auto probe = std::make_shared<Probe>(record);
        AdsSdk sdk{timing()};
        c.run(sdk, probe);
        sdk.advance(0);
        sdk.advance(0); // a failure that follows another's delivery comes one update later
        EXPECT_EQ(record, c.expected);
        // Every failure must carry some text for the developer, but the table does not fix its
        // wording.
        for (const auto& message : probe->messages) {
            EXPECT_FALSE(message.empty());
        }
    }
}

TEST_F(AdsSdkTest, AnInjectedInitializationFaultFailsWithItsKind) {
    for (const auto error :
         {InitializationError::Unknown, InitializationError::InternalError,
          InitializationError::InvalidArgument, InitializationError::AdBlockerDetected}) {
        auto config = timing();
        config.initializationFailure = error;
        sdk.setConfig(config);
        sdk.initialize("1234", true, probe);
        sdk.advance(1);
        EXPECT_EQ(record, (Lines{"initialization failed " + std::string(name(error))}));
        EXPECT_FALSE(sdk.isInitialized());
        // initialize() had set the id at the request; the failure takes it back. Each pass can
        // then start afresh on the same SDK, as a failed initialise may be repeated.
        EXPECT_EQ(sdk.gameId(), "");
        record.clear();
    }
}

TEST_F(AdsSdkTest, AnInjectedLoadFaultFailsWithItsKind) {
    ready();
    for (const auto error :
         {LoadError::InitializeFailed, LoadError::InternalError, LoadError::InvalidArgument,
          LoadError::NoFill, LoadError::Timeout, LoadError::Unknown}) {
        auto config = timing();
        config.loadFailure = error;
        sdk.setConfig(config);
        // A unit other than the one loaded by ready() is used, so that isLoaded() below cannot be
        // true because of the earlier ad.
        sdk.load("Interstitial_iOS", probe);
        sdk.advance(2);
        EXPECT_EQ(record, (Lines{"load failed Interstitial_iOS " + std::string(name(error))}));
        EXPECT_FALSE(sdk.isLoaded("Interstitial_iOS"));
        record.clear();
    }
}

TEST_F(AdsSdkTest, AnInjectedShowFaultFailsWithItsKindAndShowsNothing) {
    for (const auto error :
         {ShowError::NotInitialized, ShowError::NotReady, ShowError::VideoPlayerError,
          ShowError::InvalidArgument, ShowError::NoConnection, ShowError::AlreadyShowing,
          ShowError::InternalError, ShowError::Unknown}) {
        ready();
        auto config = timing();
        config.showFailure = error;
        sdk.setConfig(config);
        sdk.show(unit, probe);
        // An injected fault arrives at 0.50, when the ad would have started, whereas a refused
        // request fails on the next update. Running on to 5 s, past the usual end at 4.5, shows
        // that no start or completion follows.
        EXPECT_EQ(timeline(5),
                  (Lines{"0.50 show failed " + unit + " " + std::string(name(error))}));
        EXPECT_FALSE(sdk.isShowing());
        sdk.setConfig(timing());
        record.clear();
    }
}

TEST_F(AdsSdkTest, AShowCompletesSkippedOnlyWhenTheAdOnScreenIsSkipped) {
    struct Case {
        const char* what;
        std::optional<double> skipAt; // counted from the show request
        Lines expected;
    };
    // A skip at 2 is delivered by the step that ends at 2.25, hence that stamp. A skip at 0.25
    // comes before the start at 0.5 and is not remembered, so the ad still runs to 4.5.
    const std::vector<Case> cases = {
        {"watched to the end",
         std::nullopt,
         {"0.50 show started " + unit, "4.50 show completed " + unit + " COMPLETED"}},
        {"skipped on screen",
         2,
         {"0.50 show started " + unit, "2.25 show completed " + unit + " SKIPPED"}},
        {"skip before the ad is on screen",
         0.25,
         {"0.50 show started " + unit, "4.50 show completed " + unit + " COMPLETED"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ready();
        sdk.show(unit, probe);
        // Six seconds reach beyond the end at 4.5, so a second completion would be caught, and no
        // show is left running when the next case calls ready().
        const auto seen = timeline(6, [&](double now) {
            // An empty optional equals no number, so the first case never skips. Exact comparison
            // works because both sides are multiples of 0.25.
            if (now == c.skipAt) {
                const auto before = record.size();
                sdk.skip();
                sdk.skip(); // a second skip changes nothing
                EXPECT_EQ(record.size(), before) << "delivered inside skip()";
            }
        });
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(AdsSdkTest, APlayerWhoClicksClicksBetweenStartAndCompletion) {
    auto config = timing();
    config.playerClicks = true;
    sdk.setConfig(config);
    ready();
    sdk.show(unit, probe);
    // The click comes on the same update as the start but after it, so the order of the lines
    // matters here as well as their stamps.
    EXPECT_EQ(timeline(5), (Lines{"0.50 show started " + unit, "0.50 clicked " + unit,
                                  "4.50 show completed " + unit + " COMPLETED"}));
}

TEST_F(AdsSdkTest, ALoadMadeDuringInitializationIsSentWhenItCompletes) {
    sdk.initialize("1234", true, probe);
    sdk.load(unit, probe);
    // The load latency counts from the end of the initialise, not from the request: 1 + 2 = 3.
    EXPECT_EQ(timeline(4), (Lines{"1.00 initialized", "3.00 loaded " + unit}));
}

TEST_F(AdsSdkTest, RepeatedInitializationCompletesAgainAndKeepsTheFirstGameId) {
    const auto second = std::make_shared<Probe>(record);
    sdk.initialize("1234", true, probe);
    sdk.initialize("1234", true, second); // joins the one under way
    // Joining does not merge the callbacks: each of the two requests gets its own line, on the
    // same update.
    EXPECT_EQ(timeline(1), (Lines{"1.00 initialized", "1.00 initialized"}));

    // The SDK is already initialised, so the answer comes on the next update without the latency
    // of 1 s, and the new id and test mode are ignored.
    sdk.initialize("5678", false, probe);
    EXPECT_EQ(timeline(0.25), (Lines{"0.25 initialized"}));
    EXPECT_EQ(sdk.gameId(), "1234");
    EXPECT_TRUE(sdk.testMode());
}

TEST_F(AdsSdkTest, AFailedInitializationCanBeRetried) {
    auto config = timing();
    config.initializationFailure = InitializationError::InternalError;
    sdk.setConfig(config);
    sdk.initialize("1234", true, probe);
    sdk.advance(1);
    // Taking the fault out of the configuration is enough for the second attempt to succeed; the
    // first failure leaves nothing behind that blocks it.
    sdk.setConfig(timing());
    sdk.initialize("1234", true, probe);
    sdk.advance(1);
    EXPECT_EQ(record, (Lines{"initialization failed INTERNAL_ERROR", "initialized"}));
    EXPECT_TRUE(sdk.isInitialized());
}

TEST_F(AdsSdkTest, TracesEachRequestAtOnceAndEachCallbackAsDelivered) {
    Lines trace;
    sdk.setTrace([&](const std::string& line) { trace.push_back(line); });
    sdk.initialize("1234", true, probe);
    EXPECT_EQ(trace, (Lines{R"(request initialize("1234", True))"}));
    sdk.advance(1);
    sdk.load(unit, probe);
    sdk.advance(2);
    sdk.show(unit, probe);
    // Traced as a request at once, but its failure waits for the update below. There it precedes
    // the start of the earlier show, which is due 0.5 s after its request.
    sdk.show("", probe);
    sdk.advance(0.5);
    // The skip is traced as a request too; the completion it causes appears only with the
    // zero-length update that follows.
    sdk.skip();
    sdk.advance(0);
    EXPECT_EQ(trace,
              (Lines{
                  R"(request initialize("1234", True))",
                  R"(callback onInitializationComplete())",
                  R"(request load("Interstitial_Android"))",
                  R"(callback onAdLoaded("Interstitial_Android"))",
                  R"(request show("Interstitial_Android"))",
                  R"(request show(""))",
                  R"(callback onShowFailure("", INVALID_ARGUMENT, "The ad unit id is empty"))",
                  R"(callback onShowStart("Interstitial_Android"))",
                  R"(request skip())",
                  R"(callback onShowComplete("Interstitial_Android", SKIPPED))",
              }));
}

TEST(AdsNames, EveryKindHasTheSdkName) {
    // Kinds of different enums may share a name, such as INVALID_ARGUMENT in all three error
    // types. The last entry casts 99 to an error kind to check that a value without a name of its
    // own falls back to UNKNOWN.
    const std::vector<std::pair<std::string_view, std::string_view>> names = {
        {name(InitializationError::Unknown), "UNKNOWN"},
        {name(InitializationError::InternalError), "INTERNAL_ERROR"},
        {name(InitializationError::InvalidArgument), "INVALID_ARGUMENT"},
        {name(InitializationError::AdBlockerDetected), "AD_BLOCKER_DETECTED"},
        {name(LoadError::InitializeFailed), "INITIALIZE_FAILED"},
        {name(LoadError::InternalError), "INTERNAL_ERROR"},
        {name(LoadError::InvalidArgument), "INVALID_ARGUMENT"},
        {name(LoadError::NoFill), "NO_FILL"},
        {name(LoadError::Timeout), "TIMEOUT"},
        {name(LoadError::Unknown), "UNKNOWN"},
        {name(ShowError::NotInitialized), "NOT_INITIALIZED"},
        {name(ShowError::NotReady), "NOT_READY"},
        {name(ShowError::VideoPlayerError), "VIDEO_PLAYER_ERROR"},
        {name(ShowError::InvalidArgument), "INVALID_ARGUMENT"},
        {name(ShowError::NoConnection), "NO_CONNECTION"},
        {name(ShowError::AlreadyShowing), "ALREADY_SHOWING"},
        {name(ShowError::InternalError), "INTERNAL_ERROR"},
        {name(ShowError::Unknown), "UNKNOWN"},
        {name(ShowCompletionState::Skipped), "SKIPPED"},
        {name(ShowCompletionState::Completed), "COMPLETED"},
        {name(ShowCompletionState::Unknown), "UNKNOWN"},
        {name(static_cast<ShowError>(99)), "UNKNOWN"},
    };
    for (const auto& [actual, expected] : names) {
        EXPECT_EQ(actual, expected);
    }
}

} // namespace
} // namespace ads
