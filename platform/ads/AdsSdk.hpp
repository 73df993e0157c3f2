#pragma once

#include "platform/ads/AdsSdkConfig.hpp"
#include "platform/ads/DeferredCalls.hpp"
#include "platform/ads/InitializationListener.hpp"
#include "platform/ads/LoadListener.hpp"
#include "platform/ads/ShowListener.hpp"
#include "platform/engine/Service.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ads {

/// The advertising SDK stand-in: initialises with a game id, then loads and shows full-screen
/// interstitial ads per ad unit id, answering from the model in its `AdsSdkConfig`.
///
/// Timing. Every operation returns at once. Its outcome reaches the listener later, on the main
/// thread, from `update` (`advance`): never inside the call that caused it. A callback queued
/// while callbacks are being delivered (a request made by a callback, or the next step of a
/// request, such as the load sent when initialisation completes or a show's completion) waits
/// for the next update, even when its time has already come. Errors that the request itself
/// shows (an empty id, the SDK's state) come at the next update; answers of the ad network
/// (initialised, unknown game id, loaded, no fill, injected faults, the show) come after the
/// configured latency. Time passes only through `advance`, so runs are repeatable.
///
/// Listeners. The SDK shares ownership of each listener until the last callback of its request
/// has returned, then lets go; a listener whose scene has gone still gets its callbacks. A null
/// listener is allowed: the request runs and its callbacks go nowhere.
///
/// State. Initialisation: a request with a non-empty game id starts it; requests made while it
/// runs share its outcome; once it has completed, the SDK stays initialised with its first game
/// id and test mode, and a further request completes again at the next update. After a failure
/// the SDK is not initialised and a new request tries again. A load made while initialisation
/// runs waits for it: it is sent when initialisation completes, and fails with
/// INITIALIZE_FAILED when it fails; a load with no initialisation completed or running fails
/// with INITIALIZE_FAILED. A show takes the unit's loaded ad at once (the unit must load again
/// before its next show) and keeps the SDK busy until its failure or completion.
///
/// The SDK writes nothing into the game's log; `setTrace` reports its events instead.
class AdsSdk : public engine::Service {
public:
    /// Receives one readable line per event: a request received or a callback delivered.
    using Trace = std::function<void(const std::string& line)>;

    explicit AdsSdk(AdsSdkConfig config = {});
    AdsSdk(const AdsSdk&) = delete;
    AdsSdk& operator=(const AdsSdk&) = delete;

    /// Initialises the SDK for `gameId`. Errors: INVALID_ARGUMENT for an empty game id or one
    /// the ad network does not know; the injected initialisation fault.
    void initialize(std::string gameId, bool testMode,
                    std::shared_ptr<InitializationListener> listener);
    /// Loads an ad for `adUnitId`. Errors: INVALID_ARGUMENT for an empty id; INITIALIZE_FAILED
    /// without initialisation; NO_FILL without fill; the injected load fault.
    void load(std::string adUnitId, std::shared_ptr<LoadListener> listener);
    /// Shows the loaded ad of `adUnitId`: it covers the game for the configured ad duration, or
    /// until `skip`. Errors, in this order: INVALID_ARGUMENT for an empty id; NOT_INITIALIZED;
    /// ALREADY_SHOWING while another show is under way; NOT_READY when the unit has no loaded
    /// ad; then, after the start latency, the injected show fault.
    void show(std::string adUnitId, std::shared_ptr<ShowListener> listener);
    /// The player skips the ad on screen: its show completes SKIPPED at the next update.
    /// Does nothing when no ad covers the game.
    void skip();

    /// Whether initialisation has completed (from the delivery of its outcome on).
    bool isInitialized() const { return init_ == InitState::Initialized; }
    /// Whether an ad covers the game: from `onShowStart` until `onShowComplete`.
    bool isShowing() const { return show_ && show_->onScreen; }
    /// Seconds of real time from now until the ad of the show under way covers the game;
    /// nothing when no show is waiting for its start.
    std::optional<double> showStartsIn() const;
    /// Whether `adUnitId` has a loaded ad that no show has taken yet.
    bool isLoaded(const std::string& adUnitId) const { return loaded_.contains(adUnitId); }
    /// The game id and test mode of the initialisation running or completed; empty and false
    /// while the SDK is not initialised.
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    const AdsSdkConfig& config() const { return config_; }
    /// Applies to what happens from now on; latencies already running keep their length.
    void setConfig(AdsSdkConfig config) { config_ = std::move(config); }
    /// Replaces the trace; an empty function turns it off. Lines read like the calls they
    /// report: `request load("Interstitial_Android")`,
    /// `callback onAdFailedToLoad("Interstitial_Android", NO_FILL, "...")`.
    void setTrace(Trace trace) { trace_ = std::move(trace); }

    /// Lets `realSeconds` of real time pass (negative counts as 0) and delivers the callbacks
    /// that are due.
    void advance(double realSeconds);
    /// The engine's frame step: `advance(realSeconds)`.
    void update(engine::Engine& engine, double realSeconds) override;

private:
    enum class InitState { NotInitialized, Initializing, Initialized };

    struct PendingLoad {
        std::string adUnitId;
        std::shared_ptr<LoadListener> listener;
    };

    struct Show {
        std::string adUnitId;
        std::shared_ptr<ShowListener> listener;
        double startsAt = 0;
        bool onScreen = false;
        bool skipped = false;
        DeferredCalls::Id completion = 0;
    };

    void finishInitialization(double dueTime);
    void sendLoad(PendingLoad load, double from);
    void finishLoad(const PendingLoad& load);
    void startShow(double dueTime);
    void finishShow();

    void scheduleLoadFailure(PendingLoad load, LoadError error, std::string message,
                             double dueTime);
    void scheduleShowFailure(std::string adUnitId, std::shared_ptr<ShowListener> listener,
                             ShowError error, std::string message);

    // Each writes the callback's trace line, then calls the listener if there is one.
    void deliverInitializationComplete(const std::shared_ptr<InitializationListener>& listener);
    void deliverInitializationFailure(const std::shared_ptr<InitializationListener>& listener,
                                      InitializationError error, const std::string& message);
    void deliverLoadFailure(const PendingLoad& load, LoadError error, const std::string& message);
    void deliverShowFailure(const std::string& adUnitId,
                            const std::shared_ptr<ShowListener>& listener, ShowError error,
                            const std::string& message);

    void note(const std::string& line) const;

    AdsSdkConfig config_;
    Trace trace_;
    DeferredCalls calls_;
    double now_ = 0;

    InitState init_ = InitState::NotInitialized;
    std::string gameId_;
    bool testMode_ = false;
    std::vector<std::shared_ptr<InitializationListener>> initListeners_;
    std::vector<PendingLoad> waitingLoads_;

    std::set<std::string> loaded_;
    std::optional<Show> show_;
};

} // namespace ads
