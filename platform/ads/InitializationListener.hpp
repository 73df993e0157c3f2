#pragma once

#include "platform/ads/InitializationError.hpp"

#include <string>

namespace ads {

/// Receives the outcome of one `AdsSdk::initialize` request: exactly one of the two callbacks.
///
/// Callbacks run on the main thread during `AdsSdk::update`, in the engine's package-work step of
/// a frame, never inside the call that made the request. A callback may call any SDK operation
/// (what that causes arrives at the next update at the earliest), load a scene or destroy
/// objects, its own included: the SDK keeps the listener alive for the whole call.
class InitializationListener {
public:
    virtual ~InitializationListener() = default;

    /// The SDK is initialised; ads may now be loaded and shown.
    virtual void onInitializationComplete() = 0;
    /// The SDK is not initialised. `message` says why, for people.
    virtual void onInitializationFailed(InitializationError error, std::string message) = 0;
};

} // namespace ads
