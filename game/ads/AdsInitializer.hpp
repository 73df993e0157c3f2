#pragma once

#include "game/ads/AdsLink.hpp"
#include "game/ads/InterstitialAd.hpp"
#include "platform/ads/InitializationListener.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Ref.hpp"

#include <string>
#include <string_view>

namespace game {

/// Starts the ads SDK. On creation it picks the game id for the running platform (`_iOSGameId`
/// on the iOS player, `_androidGameId` everywhere else, the editor included) and asks the SDK
/// to initialise with it and `_testMode`; every creation sends one request, whatever the SDK's
/// state. When the SDK reports completion it logs "Velmar Ads initialization complete." and asks
/// `interstitialAd` to load; a failure is logged at info level with the error kind's name and
/// goes no further (no retry, no load).
///
/// Ownership: the SDK shares the component until it has delivered the outcome, possibly after
/// the component's scene has been replaced; the callbacks reach only the log and the SDK
/// (through an AdsLink captured on creation) and `interstitialAd`. Without an installed SDK one
/// error is logged on creation and nothing is requested.
class AdsInitializer : public engine::Component, public ads::InitializationListener {
public:
    std::string_view typeName() const override { return "AdsInitializer"; }

    // Configured.
    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;
    /// The unit asked to load once the SDK has started. Required: when it is absent at that
    /// moment while the component's scene is open, one error is logged and nothing is loaded.
    /// A completion that arrives after the scene has closed loads nothing and logs one info
    /// line: the unit went with the scene, and the next scene starts its own ads.
    engine::Ref<InterstitialAd> interstitialAd;

    /// Picks the game id and sends the initialise request. Run by the component on creation.
    void InitializeAds();

    /// The game id chosen on creation; empty before.
    const std::string& gameId() const { return _gameId; }

    // Listener callbacks, called by the SDK on the main thread.
    void onInitializationComplete() override;
    void onInitializationFailed(ads::InitializationError error, std::string message) override;

protected:
    void onCreation() override;

private:
    std::string _gameId;
    AdsLink link_;
};

} // namespace game
