/*
 * Turns load and show calls into SDK requests for a unit id fixed on creation, and asks for a new
 * ad after each completed show. The component passes itself as listener, so the answers arrive in
 * the callbacks below. Creation must come first, because it sets both the link and the id.
 */
#include "game/ads/InterstitialAd.hpp"

#include "platform/engine/Engine.hpp"

namespace game {

void InterstitialAd::onCreation() {
    link_ = AdsLink(*this);
    _adUnitId = engine().isIosPlayer() ? _iOsAdUnitId : _androidAdUnitId;
}

void InterstitialAd::LoadAd() {
    link_.log().info("Loading Ad: " + _adUnitId);
    if (ads::AdsSdk* sdk = link_.sdk()) {
        sdk->load(_adUnitId, self());
    }
}

void InterstitialAd::ShowAd() {
    link_.log().info("Showing Ad: " + _adUnitId);
    if (ads::AdsSdk* sdk = link_.sdk()) {
        sdk->show(_adUnitId, self());
    }
}

void InterstitialAd::onAdLoaded(std::string /*adUnitId*/) {}

void InterstitialAd::onAdFailedToLoad(std::string adUnitId, ads::LoadError error,
                                      std::string message) {
    link_.log().info("Error loading Ad Unit: " + adUnitId + " - " + std::string(ads::name(error)) +
                     " - " + message);
}

void InterstitialAd::onShowFailure(std::string adUnitId, ads::ShowError error,
                                   std::string message) {
    link_.log().info("Error showing Ad Unit " + adUnitId + ": " + std::string(ads::name(error)) +
                     " - " + message);
}

void InterstitialAd::onShowStart(std::string /*adUnitId*/) {}

void InterstitialAd::onShowClick(std::string /*adUnitId*/) {}

void InterstitialAd::onShowComplete(std::string /*adUnitId*/, ads::ShowCompletionState /*state*/) {
    // The state is ignored, so a skipped ad leads to a new load as well; a failed show ends in
    // onShowFailure and loads nothing.
    LoadAd();
}

std::shared_ptr<InterstitialAd> InterstitialAd::self() {
    // Shares ownership with the existing pointer, which keeps this object alive while the SDK
    // holds it.
    return std::static_pointer_cast<InterstitialAd>(shared_from_this());
}

} // namespace game
