/*
 * Steps through a list of pictures and records the name of the one shown in a static, which
 * `LevelGit` copies into a loading routine. Both step methods refuse an empty list, because the
 * modulo and the element access need at least one entry.
 */
#include "game/levels/LevelSecSC.hpp"

#include "game/levels/LoadBehindPanel.hpp"

namespace game {

void LevelSecSC::onFirstFrame() {
    if (!resimListesi.empty()) {
        ResmiGuncelle();
    }
}

void LevelSecSC::OncekiResim() {
    if (resimListesi.empty()) {
        return;
    }
    const int count = static_cast<int>(resimListesi.size());
    // Adding `count` keeps the left side from going negative: with 4 pictures, index 0 gives (4 +
    // 0 - 1) % 4 = 3.
    mevcutIndeks_ = (count + mevcutIndeks_ - 1) % count;
    ResmiGuncelle();
}

void LevelSecSC::YeniResim() {
    if (resimListesi.empty()) {
        return;
    }
    mevcutIndeks_ = (mevcutIndeks_ + 1) % static_cast<int>(resimListesi.size());
    ResmiGuncelle();
}

void LevelSecSC::LevelGit() {
    startRoutine(AsenkronSahneYukle(gidilecekLevel.value_or("")));
}

void LevelSecSC::ResmiGuncelle() {
    const auto& picture = resimListesi[static_cast<std::size_t>(mevcutIndeks_)];
    // Both checks precede both writes, so the image and the recorded name change together.
    if (!require(picture, "resimListesi") || !require(gosterilecekResim, "gosterilecekResim")) {
        return;
    }
    gosterilecekResim->sprite = picture;
    gidilecekLevel = picture->name;
}

engine::Routine LevelSecSC::AsenkronSahneYukle(std::string sceneName) {
    return loadBehindPanel(engine(), yuklemePaneli, std::move(sceneName));
}

} // namespace game
