#pragma once

#include "platform/ads/LoadError.hpp"

#include <string>

namespace ads {

/// Receives the outcome of one `AdsSdk::load` request: exactly one of the two callbacks, with
/// the ad unit id of that request.
///
/// Callbacks run on the main thread during `AdsSdk::update`, never inside the call that made the
/// request. A callback may call any SDK operation (what that causes arrives at the next update
/// at the earliest), load a scene or destroy objects, its own included: the SDK keeps the
/// listener alive for the whole call.
class LoadListener {
public:
    virtual ~LoadListener() = default;

    /// An ad for the unit is loaded and ready to show.
    virtual void onAdLoaded(std::string adUnitId) = 0;
    /// No ad was loaded. `message` says why, for people.
    virtual void onAdFailedToLoad(std::string adUnitId, LoadError error, std::string message) = 0;
};

} // namespace ads
