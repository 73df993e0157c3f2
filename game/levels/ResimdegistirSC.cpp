/*
 * Picks one sprite with equal chance and assigns it to the image.
 */
#include "game/levels/ResimdegistirSC.hpp"

#include "platform/engine/Engine.hpp"

namespace game {

void ResimdegistirSC::onFirstFrame() {
    const int n = static_cast<int>(imageList.size());
    // An empty list has no valid index; with three entries the draw gives 0, 1 or 2.
    if (n == 0) {
        engine().log().warning("Resim listesi boş!");
        return;
    }
    if (!require(panelImage, "panelImage")) {
        return;
    }
    const int i = engine().random().range(0, n);
    panelImage->sprite = imageList[static_cast<std::size_t>(i)];
}

} // namespace game
