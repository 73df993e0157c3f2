/*
 * Picks the run-end buttons from a count that survives scene loads, and runs the ad break when one
 * of the ad buttons is pressed.
 */
#include "game/ads/VelmarAds.hpp"

#include "platform/engine/Engine.hpp"

namespace game {

void VelmarAds::onFirstFrame() {
    setButtonActive(restartBtn, "restartBtn", true);
    setButtonActive(menuBtn, "menuBtn", true);
    setButtonActive(restartBtnAds, "restartBtnAds", false);
    setButtonActive(menuBtnAds, "menuBtnAds", false);
    ++reklamSayisi;
    // Two earlier run ends leave 2, this one makes it 3, and the pairs swap.
    if (reklamSayisi >= adBreakCount) {
        setButtonActive(restartBtn, "restartBtn", false);
        setButtonActive(menuBtn, "menuBtn", false);
        setButtonActive(restartBtnAds, "restartBtnAds", true);
        setButtonActive(menuBtnAds, "menuBtnAds", true);
    }
}

void VelmarAds::restartWithsAdsMethods() {
    // Comes before the scene load, while this scene's ad unit is still in place.
    startAdBreak();
    engine().scenes().loadScene(engine().scenes().activeScene().buildIndex());
}

void VelmarAds::menuWithAdsMethod() {
    startAdBreak();
    engine().scenes().loadScene("menu");
}

void VelmarAds::setButtonActive(const engine::Ref<engine::GameObject>& button,
                                std::string_view field, bool active) {
    if (require(button, field)) {
        button->setActive(active);
    }
}

void VelmarAds::startAdBreak() {
    if (require(adloader, "adloader")) {
        adloader->ShowAd();
    }
    // Outside the check, so the count restarts even when no ad could be requested.
    reklamSayisi = 0;
}

} // namespace game
