#pragma once

#include "platform/ads/ShowCompletionState.hpp"
#include "platform/ads/ShowError.hpp"

#include <string>

namespace ads {

/// Receives the outcome of one `AdsSdk::show` request, with the ad unit id of that request:
/// either `onShowFailure` alone, or `onShowStart`, possibly `onShowClick`, then
/// `onShowComplete`.
///
/// Callbacks run on the main thread during `AdsSdk::update`, never inside the call that made the
/// request. A callback may call any SDK operation (what that causes arrives at the next update
/// at the earliest), load a scene or destroy objects, its own included: the SDK keeps the
/// listener alive until `onShowFailure` or `onShowComplete` has returned.
class ShowListener {
public:
    virtual ~ShowListener() = default;

    /// The ad was not shown; nothing covered the game. `message` says why, for people.
    virtual void onShowFailure(std::string adUnitId, ShowError error, std::string message) = 0;
    /// The ad now covers the game.
    virtual void onShowStart(std::string adUnitId) = 0;
    /// The player clicked the ad on screen.
    virtual void onShowClick(std::string adUnitId) = 0;
    /// The ad has closed and the game is visible again.
    virtual void onShowComplete(std::string adUnitId, ShowCompletionState state) = 0;
};

} // namespace ads
