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
    // Not `require`: this may run after the scene is gone, when the object is no longer there.
    if (InterstitialAd* ad = interstitialAd.get()) {
        ad->LoadAd();
        return;
    }
    link_.log().error(link_.owner() +
                      ": required reference 'interstitialAd' is absent; no ad is loaded");
}

void AdsInitializer::onInitializationFailed(ads::InitializationError error, std::string message) {
    link_.log().info("Velmar Ads Initialization Failed: " + std::string(ads::name(error)) + " - " +
                     message);
}

} // namespace game
