#pragma once

#include "game/ads/InterstitialAd.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Ref.hpp"

#include <string_view>

namespace game {

/// The run-end screen's choice of buttons. On its first frame each instance counts one run end
/// in `reklamSayisi` and shows the plain restart and menu pair, or, once the count has reached
/// 3, the ad-break pair instead. Reaching 3 is enough: a run end left another way (a pause
/// menu, a back button) leaves the count above 3, and the next run end still offers the ad
/// break. The ad-break buttons call `restartWithsAdsMethods` / `menuWithAdsMethod`, which ask
/// `adloader` to show its ad, reset the count and load a scene at once, without waiting for the
/// ad (the load takes effect at the end of the frame).
///
/// The references are required (the content check refuses data without them). One that is
/// absent at run time (destroyed, say) is reported once for the component's life, as an error
/// naming the field, and each step that needs it is skipped; the count and the scene load go on.
class VelmarAds : public engine::Component {
public:
    std::string_view typeName() const override { return "VelmarAds"; }

    /// Run ends since the process started or since the last ad-break press. 0 at process start,
    /// never saved; written only by this class.
    static inline int reklamSayisi = 0;

    // Configured.
    engine::Ref<InterstitialAd> adloader;
    engine::Ref<engine::GameObject> restartBtn;
    engine::Ref<engine::GameObject> menuBtn;
    engine::Ref<engine::GameObject> restartBtnAds;
    engine::Ref<engine::GameObject> menuBtnAds;

    /// Ad-break restart: shows the ad, resets the count and reloads the active scene by its
    /// build index.
    void restartWithsAdsMethods();
    /// Ad-break menu: shows the ad, resets the count and loads the scene "menu".
    void menuWithAdsMethod();

protected:
    void onFirstFrame() override;

private:
    /// The run-end count at which the ad-break pair is offered.
    static constexpr int adBreakCount = 3;

    void setButtonActive(const engine::Ref<engine::GameObject>& button, std::string_view field,
                         bool active);
    void startAdBreak();
};

} // namespace game
