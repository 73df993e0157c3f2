/*
 * Turns requests into calls on a time-ordered queue, `calls_`, and answers them when `advance`
 * moves the clock `now_` and runs what is due. A request checks its arguments and the current
 * state, then queues either a failure or the next step of its work. Those steps, such as
 * `finishLoad` and `startShow`, run from the queue and update the shared state (`init_`,
 * `loaded_`, `show_`) before they call a listener, so a callback can make new requests against a
 * settled state.
 */
#include "platform/ads/AdsSdk.hpp"

#include "platform/engine/Log.hpp"
#include "platform/engine/Quoted.hpp"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace ads {

namespace {

double latency(double seconds) {
    // The argument order matters for NaN: `std::max` returns its first argument when the
    // comparison is false, so a NaN latency becomes 0 and cannot upset the ordering of the queue's
    // keys.
    return std::max(0.0, seconds);
}

/// `text` in double quotes, as a call's string argument reads.
std::string quoted(std::string_view text) {
    return engine::quoted(text, '"');
}

// A trace line that reads like the call it reports: `event("arg", ARG)`.
std::string traceLine(std::string_view event, std::initializer_list<std::string_view> args) {
    // The views may point into the caller's temporary strings, which live only until the full call
    // expression ends, so none is kept. One argument `"A"` for `request load` gives `request
    // load("A")`; no arguments give `request skip()`.
    std::string line(event);
    line += '(';
    for (auto it = args.begin(); it != args.end(); ++it) {
        if (it != args.begin()) {
            line += ", ";
        }
        line += *it;
    }
    line += ')';
    return line;
}

} // namespace

AdsSdk::AdsSdk(AdsSdkConfig config) : config_(std::move(config)) {}

void AdsSdk::initialize(std::string gameId, bool testMode,
                        std::shared_ptr<InitializationListener> listener) {
    note(traceLine("request initialize", {quoted(gameId), engine::boolText(testMode)}));
    // Tested before the state, so an empty id fails even once initialised and leaves an
    // initialisation under way alone.
    if (gameId.empty()) {
        calls_.add(now_, [this, listener = std::move(listener)](double) {
            deliverInitializationFailure(listener, InitializationError::InvalidArgument,
                                         "The game id is empty");
        });
        return;
    }
    switch (init_) {
    case InitState::Initialized:
        calls_.add(now_, [this, listener = std::move(listener)](double) {
            deliverInitializationComplete(listener);
        });
        return;
    case InitState::Initializing:
        // Joins the run under way: nothing more is queued, and this request's own game id and test
        // mode are not looked at.
        initListeners_.push_back(std::move(listener));
        return;
    case InitState::NotInitialized:
        init_ = InitState::Initializing;
        gameId_ = std::move(gameId);
        testMode_ = testMode;
        initListeners_.push_back(std::move(listener));
        calls_.add(now_ + latency(config_.initializeLatency),
                   [this](double dueTime) { finishInitialization(dueTime); });
        return;
    }
}

void AdsSdk::finishInitialization(double dueTime) {
    // Both lists are emptied first, so a request made by a callback below goes into a fresh list
    // and cannot disturb the loops.
    const auto listeners = std::exchange(initListeners_, {});
    auto loads = std::exchange(waitingLoads_, {});

    std::optional<std::pair<InitializationError, std::string>> failure;
    // An unknown id wins over the injected failure when both apply. The message takes its copy of
    // the id here, because `gameId_` is cleared below.
    if (!config_.knownGameIds.empty() && !config_.knownGameIds.contains(gameId_)) {
        failure.emplace(InitializationError::InvalidArgument, "Unknown game id " + quoted(gameId_));
    } else if (config_.initializationFailure) {
        failure.emplace(*config_.initializationFailure, "Simulated initialization failure");
    }

    if (failure) {
        // Reset before the callbacks, since a listener may call `initialize` again from its
        // failure callback; resetting afterwards would wipe the new request's state and game id.
        init_ = InitState::NotInitialized;
        gameId_.clear();
        testMode_ = false;
        for (auto& load : loads) {
            scheduleLoadFailure(std::move(load), LoadError::InitializeFailed,
                                "Initialization failed", dueTime);
        }
        for (const auto& listener : listeners) {
            deliverInitializationFailure(listener, failure->first, failure->second);
        }
        return;
    }
    init_ = InitState::Initialized;
    for (auto& load : loads) {
        // The load latency counts from when initialisation was due, not from the update that
        // noticed it. With the default latencies, an initialisation requested at 0 is due at 0.5;
        // if the update comes at 0.7, the waiting load is still due at 1.5, not 1.7.
        sendLoad(std::move(load), dueTime);
    }
    for (const auto& listener : listeners) {
        deliverInitializationComplete(listener);
    }
}

void AdsSdk::load(std::string adUnitId, std::shared_ptr<LoadListener> listener) {
    note(traceLine("request load", {quoted(adUnitId)}));
    PendingLoad load{std::move(adUnitId), std::move(listener)};
    if (load.adUnitId.empty()) {
        scheduleLoadFailure(std::move(load), LoadError::InvalidArgument, "The ad unit id is empty",
                            now_);
        return;
    }
    switch (init_) {
    case InitState::Initialized:
        sendLoad(std::move(load), now_);
        return;
    case InitState::Initializing:
        waitingLoads_.push_back(std::move(load));
        return;
    case InitState::NotInitialized:
        scheduleLoadFailure(std::move(load), LoadError::InitializeFailed,
                            "The SDK is not initialized", now_);
        return;
    }
}

void AdsSdk::sendLoad(PendingLoad load, double from) {
    calls_.add(from + latency(config_.loadLatency),
               [this, load = std::move(load)](double) { finishLoad(load); });
}

void AdsSdk::finishLoad(const PendingLoad& load) {
    // Tested first, so missing fill hides an injected load failure when both are configured.
    if (!config_.fill) {
        deliverLoadFailure(load, LoadError::NoFill,
                           "No ad to fill ad unit " + quoted(load.adUnitId));
        return;
    }
    if (config_.loadFailure) {
        deliverLoadFailure(load, *config_.loadFailure, "Simulated load failure");
        return;
    }
    // The set holds one entry per unit, so loading a unit twice before a show still allows a
    // single show. Inserting before the callback lets `onAdLoaded` call `show` at once.
    loaded_.insert(load.adUnitId);
    note(traceLine("callback onAdLoaded", {quoted(load.adUnitId)}));
    if (load.listener) {
        load.listener->onAdLoaded(load.adUnitId);
    }
}

void AdsSdk::show(std::string adUnitId, std::shared_ptr<ShowListener> listener) {
    note(traceLine("request show", {quoted(adUnitId)}));
    if (adUnitId.empty()) {
        scheduleShowFailure(std::move(adUnitId), std::move(listener), ShowError::InvalidArgument,
                            "The ad unit id is empty");
        return;
    }
    if (!isInitialized()) {
        scheduleShowFailure(std::move(adUnitId), std::move(listener), ShowError::NotInitialized,
                            "The SDK is not initialized");
        return;
    }
    // `show_` is filled as soon as a show is accepted, so one still waiting out its start latency
    // blocks others too.
    if (show_) {
        scheduleShowFailure(std::move(adUnitId), std::move(listener), ShowError::AlreadyShowing,
                            "An ad is already showing");
        return;
    }
    // Tests for the ad and takes it in one step: `erase` returns 0 when the unit had none. It
    // comes after the other checks so that a refused show does not use up the ad.
    if (loaded_.erase(adUnitId) == 0) {
        // Built before the call below, whose arguments move `adUnitId`; in the same argument list
        // the move could come first and leave the message without the id.
        std::string message = "No ad is loaded for ad unit " + quoted(adUnitId);
        scheduleShowFailure(std::move(adUnitId), std::move(listener), ShowError::NotReady,
                            std::move(message));
        return;
    }
    show_ = Show{std::move(adUnitId), std::move(listener)};
    show_->startsAt = now_ + latency(config_.showStartLatency);
    calls_.add(show_->startsAt, [this](double dueTime) { startShow(dueTime); });
}

void AdsSdk::startShow(double dueTime) {
    if (config_.showFailure) {
        // Moved out and reset first, so the failure callback finds no show under way and may
        // request another; the local keeps the listener alive meanwhile.
        const Show failed = std::move(*show_);
        show_.reset();
        deliverShowFailure(failed.adUnitId, failed.listener, *config_.showFailure,
                           "Simulated show failure");
        return;
    }
    show_->onScreen = true;
    // The completion is queued and its id stored before any callback, because `onShowStart` may
    // call `skip`, which cancels by that id. Its time counts from the start's due time: a start
    // due at 0.2 completes at 5.2 with the default duration.
    show_->completion =
        calls_.add(dueTime + latency(config_.adDuration), [this](double) { finishShow(); });

    // Copies: the show record may change during the callbacks (a skip).
    const std::string adUnitId = show_->adUnitId;
    const auto listener = show_->listener;
    note(traceLine("callback onShowStart", {quoted(adUnitId)}));
    if (listener) {
        listener->onShowStart(adUnitId);
    }
    if (config_.playerClicks) {
        note(traceLine("callback onShowClick", {quoted(adUnitId)}));
        if (listener) {
            listener->onShowClick(adUnitId);
        }
    }
}

std::optional<double> AdsSdk::showStartsIn() const {
    if (!show_ || show_->onScreen) {
        return std::nullopt;
    }
    // The start can be overdue when a callback earlier in the same run asks; the answer is then 0,
    // not a negative number.
    return std::max(0.0, show_->startsAt - now_);
}

void AdsSdk::skip() {
    note(traceLine("request skip", {}));
    if (!isShowing() || show_->skipped) {
        return;
    }
    show_->skipped = true;
    // Replaces the timed completion with one due now. Both must not stay queued: `finishShow`
    // dereferences `show_`, which the first to run would have emptied.
    calls_.cancel(show_->completion);
    show_->completion = calls_.add(now_, [this](double) { finishShow(); });
}

void AdsSdk::finishShow() {
    const Show done = std::move(*show_);
    // Emptied before the callback, so `onShowComplete` can request the next show without getting
    // ALREADY_SHOWING.
    show_.reset();
    const auto state = done.skipped ? ShowCompletionState::Skipped : ShowCompletionState::Completed;
    note(traceLine("callback onShowComplete", {quoted(done.adUnitId), name(state)}));
    if (done.listener) {
        done.listener->onShowComplete(done.adUnitId, state);
    }
}

void AdsSdk::advance(double realSeconds) {
    // The clock moves in full before the run, so one large step does not finish a chain. After
    // `initialize` and `load` at 0, `advance(10)` delivers only the initialisation; the load, due
    // at 1.5, waits for the next `advance`, which may be of 0 seconds.
    now_ += std::max(0.0, realSeconds);
    calls_.runDue(now_);
}

void AdsSdk::update(engine::Engine&, double realSeconds) {
    advance(realSeconds);
}

void AdsSdk::scheduleLoadFailure(PendingLoad load, LoadError error, std::string message,
                                 double dueTime) {
    // The closure owns the load, and with it a share of the listener, until the call has run.
    calls_.add(dueTime, [this, load = std::move(load), error, message = std::move(message)](
                            double) { deliverLoadFailure(load, error, message); });
}

void AdsSdk::scheduleShowFailure(std::string adUnitId, std::shared_ptr<ShowListener> listener,
                                 ShowError error, std::string message) {
    calls_.add(now_, [this, adUnitId = std::move(adUnitId), listener = std::move(listener), error,
                      message = std::move(message)](double) {
        deliverShowFailure(adUnitId, listener, error, message);
    });
}

void AdsSdk::deliverInitializationComplete(
    const std::shared_ptr<InitializationListener>& listener) {
    note(traceLine("callback onInitializationComplete", {}));
    if (listener) {
        listener->onInitializationComplete();
    }
}

void AdsSdk::deliverInitializationFailure(const std::shared_ptr<InitializationListener>& listener,
                                          InitializationError error, const std::string& message) {
    note(traceLine("callback onInitializationFailed", {name(error), quoted(message)}));
    if (listener) {
        listener->onInitializationFailed(error, message);
    }
}

void AdsSdk::deliverLoadFailure(const PendingLoad& load, LoadError error,
                                const std::string& message) {
    note(traceLine("callback onAdFailedToLoad",
                   {quoted(load.adUnitId), name(error), quoted(message)}));
    if (load.listener) {
        load.listener->onAdFailedToLoad(load.adUnitId, error, message);
    }
}

void AdsSdk::deliverShowFailure(const std::string& adUnitId,
                                const std::shared_ptr<ShowListener>& listener, ShowError error,
                                const std::string& message) {
    note(traceLine("callback onShowFailure", {quoted(adUnitId), name(error), quoted(message)}));
    if (listener) {
        listener->onShowFailure(adUnitId, error, message);
    }
}

void AdsSdk::note(const std::string& line) const {
    // Calling an empty `std::function` throws, hence the test. Callers build their line whether or
    // not a trace is set.
    if (trace_) {
        trace_(line);
    }
}

} // namespace ads
