/*
 * Paints the shared material once, at the first frame, if `storedPaintColour` yields a colour.
 */
#include "game/garage/RenkYukleSC.hpp"

#include "game/garage/StoredPaint.hpp"
#include "platform/engine/Engine.hpp"

namespace game {

void RenkYukleSC::onFirstFrame() {
    const auto colour = storedPaintColour(engine().settings());
    if (colour && require(standartMateryal, "standartMateryal")) {
        standartMateryal->setColour(*colour);
    }
}

} // namespace game
