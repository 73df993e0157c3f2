/*
 * Turns the stored paint code into a colour, giving no value when that fails.
 */
#include "game/garage/StoredPaint.hpp"

#include "platform/engine/HtmlColour.hpp"

namespace game {

std::optional<engine::Colour> storedPaintColour(const engine::StoredSettings& settings) {
    if (!settings.hasKey(secilenRenkKey)) {
        return std::nullopt;
    }
    return engine::parseHtmlColour(settings.getString(secilenRenkKey));
}

} // namespace game
