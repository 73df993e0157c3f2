#pragma once

#include "platform/engine/Assets.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Routine.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace game {

/// The intro player: plays `firstClip` once, from its first frame on, then endlessly clips
/// drawn at random from `randomClips`, without repeating an entry until every entry of the
/// list has been played (a pass). Entries are taken by position: a clip listed twice plays
/// twice per pass; a null entry plays nothing and is dropped from the pass in the same frame.
/// A pass in which nothing started ends with a one-frame wait, so the routine never holds
/// the frame.
///
/// Warnings: "Birinci ses dosyası atanmamış." at the first frame when `firstClip` is null (and
/// nothing plays); "Random çalınacak ses dosyası bulunamadı." after the intro when
/// `randomClips` is empty (and nothing more plays).
///
/// The player is the audio source on the component's own object, or one added there at the
/// first frame; it should not loop (a looping intro never ends).
class StartSoundtrackSC : public engine::Component {
public:
    std::string_view typeName() const override { return "StartSoundtrackSC"; }

    // Configured.

    /// The intro, played once. Optional in the data: without it the player warns and stays
    /// silent, as described above.
    std::shared_ptr<const engine::AudioClip> firstClip;
    /// The clips played after the intro; never changed by the component.
    std::vector<std::shared_ptr<const engine::AudioClip>> randomClips;

    /// The player, set at the first frame.
    const engine::Ref<engine::AudioSource>& audioSource() const { return audioSource_; }

protected:
    void onFirstFrame() override;

private:
    /// Plays the intro, then hands over to `PlayRandomClips` in the frame in which it ended.
    engine::Routine PlayFirstClip();
    /// The endless random player; ends with the component's object.
    engine::Routine PlayRandomClips();

    engine::Ref<engine::AudioSource> audioSource_;
};

} // namespace game
