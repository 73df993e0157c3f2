/*
 * Applies a colour code to a shared material and stores it, and reapplies the stored code at the
 * first frame. A new code passes through parsing, then the material, then the settings, so a
 * failure at one stage leaves the later ones untouched.
 */
#include "game/garage/RenkSecSC.hpp"

#include "game/garage/StoredPaint.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/HtmlColour.hpp"

namespace game {

void RenkSecSC::onFirstFrame() {
    const auto colour = storedPaintColour(engine().settings());
    if (colour && require(standartMateryal, "standartMateryal")) {
        standartMateryal->setColour(*colour);
    }
}

void RenkSecSC::RenkAyarla(const std::string& renkKodu) {
    engine::Log& log = engine().log();
    log.info("Renk kodu alındı: " + renkKodu);
    if (renkKodu.empty()) {
        log.error("Renk kodu boş veya null.");
        return;
    }
    const auto colour = engine::parseHtmlColour(renkKodu);
    if (!colour) {
        log.error("Geçersiz renk kodu: " + renkKodu);
        return;
    }
    if (!require(standartMateryal, "standartMateryal")) {
        return;
    }
    standartMateryal->setColour(*colour);
    // The text is stored, not the colour; `storedPaintColour` parses it again with the same
    // function.
    engine().settings().setString(std::string(secilenRenkKey), renkKodu);
    engine().settings().save();
}

} // namespace game
