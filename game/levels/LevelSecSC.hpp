#pragma once

#include "platform/engine/Assets.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Routine.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The garage's level carousel: an image shows one level picture at a time, the previous and
/// next buttons step through them with wrap-around, and the asset name of the picture on
/// display, which is the name of its level scene, is recorded in `gidilecekLevel`. The play
/// button (`LevelGit`) loads the recorded scene asynchronously behind the optional loading
/// panel.
///
/// Every creation starts at the first picture: its first frame shows it and records its name.
/// With no pictures, the first frame and the buttons do nothing.
class LevelSecSC : public engine::Component {
public:
    std::string_view typeName() const override { return "LevelSecSC"; }

    /// Scene name of the level to go to: the asset name of the picture last shown. No value at
    /// process start; kept for the life of the process, never saved.
    static inline std::optional<std::string> gidilecekLevel;

    // Configured.
    /// The level pictures, in carousel order; each asset name is the name of a level scene.
    std::vector<std::shared_ptr<const engine::Sprite>> resimListesi;
    /// The image that shows the current picture. Required.
    engine::Ref<engine::Image> gosterilecekResim;
    /// Loading panel, shown when loading starts. Optional.
    engine::Ref<engine::GameObject> yuklemePaneli;

    /// Steps to the previous picture (the first turns into the last), shows and records it.
    void OncekiResim();
    /// Steps to the next picture (the last turns into the first), shows and records it.
    void YeniResim();
    /// Starts loading the recorded level. The name is read now: a later step of the carousel
    /// does not change what this load loads. With no name recorded nothing is loaded (the
    /// engine logs the refusal).
    void LevelGit();

    /// Index of the current picture in `resimListesi`; 0 at creation.
    int mevcutIndeks() const { return mevcutIndeks_; }

protected:
    void onFirstFrame() override;

private:
    void ResmiGuncelle();
    /// The routine that loads `sceneName`; nothing runs until it is started.
    engine::Routine AsenkronSahneYukle(std::string sceneName);

    int mevcutIndeks_ = 0;
};

} // namespace game
