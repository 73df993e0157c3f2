#pragma once

#include "platform/ads/AdsSdk.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Log.hpp"

#include <string>

namespace game {

/// What the SDK callbacks of an ads component reach: the engine's log and its ads SDK service.
/// Captured while the component's object is alive, because the SDK may call the component
/// back after its scene has been replaced and its object freed, when `engine()` can no longer
/// be reached through the object. Both belong to the Engine, which outlives every scene and
/// every component the SDK still holds.
class AdsLink {
public:
    /// Not connected: the component has not been created yet.
    AdsLink() = default;
    /// Connects to the engine of `component`, whose object must be alive. When the engine has
    /// no ads SDK installed, writes one error line naming the component; `sdk()` is null then.
    explicit AdsLink(const engine::Component& component);

    /// The engine's log. Only once connected.
    engine::Log& log() const;
    /// The SDK, or null when it is not installed (or the link is not connected).
    ads::AdsSdk* sdk() const { return sdk_; }
    /// The component as log lines name it ("InterstitialAd on 'Ads'"), as it was when
    /// connected.
    const std::string& owner() const { return owner_; }

private:
    engine::Log* log_ = nullptr;
    ads::AdsSdk* sdk_ = nullptr;
    std::string owner_;
};

} // namespace game
