#pragma once

#include "game/ads/AdsLink.hpp"
#include "platform/ads/LoadListener.hpp"
#include "platform/ads/ShowListener.hpp"
#include "platform/engine/Component.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace game {

/// One full-screen interstitial ad unit of the ads SDK. On creation it picks the unit id for
/// the running platform: `_iOsAdUnitId` on the iOS player, `_androidAdUnitId` everywhere else
/// (the editor included); nothing changes it afterwards. `LoadAd` and `ShowAd` only send the
/// request; the SDK answers later, on the main thread, through this component's listener
/// callbacks. Failures the SDK reports are logged at info level and go no further; every
/// completed show, whatever its state, asks for the next ad. The component keeps no record of
/// whether an ad is loaded: the SDK holds that.
///
/// Ownership: the SDK shares the component until the last callback of each request, so the
/// callbacks may arrive after the component's scene has been replaced; they touch only the
/// unit id, the log and the SDK (through an AdsLink captured on creation). Without an installed
/// SDK one error is logged on creation and no request is sent.
class InterstitialAd : public engine::Component,
                       public ads::LoadListener,
                       public ads::ShowListener {
public:
    std::string_view typeName() const override { return "InterstitialAd"; }

    // Configured.
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";

    /// Logs "Loading Ad: <id>" and asks the SDK to load the unit. Returns at once. Only once
    /// created.
    void LoadAd();
    /// Logs "Showing Ad: <id>" and asks the SDK to show the unit, loaded or not. Returns at once;
    /// a refusal comes back through `onShowFailure`. Only once created.
    void ShowAd();

    /// The unit id chosen on creation; empty before.
    const std::string& adUnitId() const { return _adUnitId; }

    // Listener callbacks, called by the SDK on the main thread. The log lines name the unit id
    // the SDK reports.
    void onAdLoaded(std::string adUnitId) override;
    void onAdFailedToLoad(std::string adUnitId, ads::LoadError error, std::string message) override;
    void onShowFailure(std::string adUnitId, ads::ShowError error, std::string message) override;
    void onShowStart(std::string adUnitId) override;
    void onShowClick(std::string adUnitId) override;
    void onShowComplete(std::string adUnitId, ads::ShowCompletionState state) override;

protected:
    void onCreation() override;

private:
    std::shared_ptr<InterstitialAd> self();

    std::string _adUnitId;
    AdsLink link_;
};

} // namespace game
