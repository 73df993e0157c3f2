#include "game/ads/AdsInitializer.hpp"

#include "platform/engine/Engine.hpp"

#include <memory>

namespace game {

void AdsInitializer::onCreation() {
    link_ = AdsLink(*this);
    InitializeAds();
}

void AdsInitializer::InitializeAds() {
    _gameId = engine().isIosPlayer() ? _iOSGameId : _androidGameId;
    if (ads::AdsSdk* sdk = link_.sdk()) {
        sdk->initialize(_gameId, _testMode,
                        std::static_pointer_cast<AdsInitializer>(shared_from_this()));
    }
}

void AdsInitializer::onInitializationComplete() {
    link_.log().info("Velmar Ads initialization complete.");
    // The completion may arrive after the player has left the scene: its unit went with it, and
    // the next scene's own start-up loads an ad, so this is no fault.
    if (isDestroyed()) {
        link_.log().info(link_.owner() + ": its scene has closed; no ad is loaded");
        return;
    }
    if (require(interstitialAd, "interstitialAd")) {
        interstitialAd->LoadAd();
    }
}

void AdsInitializer::onInitializationFailed(ads::InitializationError error, std::string message) {
    link_.log().info("Velmar Ads Initialization Failed: " + std::string(ads::name(error)) + " - " +
                     message);
}

} // namespace game
