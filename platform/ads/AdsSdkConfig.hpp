#pragma once

#include "platform/ads/InitializationError.hpp"
#include "platform/ads/LoadError.hpp"
#include "platform/ads/ShowError.hpp"

#include <optional>
#include <set>
#include <string>

namespace ads {

/// How the SDK stand-in behaves: how long the ad network takes and what it answers.
/// Latencies are seconds of real (unscaled) time; a negative latency counts as 0. A latency is
/// taken when its request is sent on; fill, faults and clicks are read when the outcome is due.
struct AdsSdkConfig {
    /// From an initialise request to its outcome.
    double initializeLatency = 0.5;
    /// From a load request (or, for a load made during initialisation, from the end of the
    /// initialisation) to its outcome.
    double loadLatency = 1.0;
    /// From a show request to the ad covering the game (or to the show's failure).
    double showStartLatency = 0.2;
    /// How long a shown ad covers the game before it completes on its own.
    double adDuration = 5.0;

    /// The game ids the ad network knows; empty: any non-empty game id is known.
    std::set<std::string> knownGameIds;
    /// Whether the ad network has an ad for a load; without fill a load fails with NO_FILL.
    bool fill = true;
    /// Whether the player clicks each shown ad (an `onShowClick` right after `onShowStart`).
    bool playerClicks = false;

    /// Injected faults: when set, every initialisation, load or show that would otherwise
    /// succeed fails with this kind.
    std::optional<InitializationError> initializationFailure;
    std::optional<LoadError> loadFailure;
    std::optional<ShowError> showFailure;
};

} // namespace ads
