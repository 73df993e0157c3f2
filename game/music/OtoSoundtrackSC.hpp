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

/// The shuffled playlist: plays `audioClips` endlessly, without controls. On its first frame
/// it shuffles the list in place (forward Fisher–Yates from the engine's generator) and starts
/// entry 0 in that same frame; it plays the list through once, reshuffles it, and so on, each
/// clip starting on the first frame after the previous one ended. The configured order is
/// never restored.
///
/// A null entry logs the warning "Index <i> için ses dosyası null." with its position in the
/// shuffled list, waits one frame and moves on. A clip that does not start playing (the
/// source switched off, say) is passed over in the same frame; a pass in which nothing
/// started at all ends with a one-frame wait, so the routine never holds the frame.
///
/// The player is the audio source on the component's own object, or one added there at the
/// first frame; it should not loop (the routine would stay on the first entry).
class OtoSoundtrackSC : public engine::Component {
public:
    std::string_view typeName() const override { return "OtoSoundtrackSC"; }

    // Configured.

    /// The clips to play, reordered in place by every shuffle; a null entry plays nothing.
    /// Empty: the warning "OtoSoundtrackSC script'ine atanan ses dosyası bulunamadı." at the
    /// first frame, and nothing plays.
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClips;

    /// Index into the shuffled `audioClips` of the entry being played; 0 at start.
    int currentClipIndex() const { return currentClipIndex_; }
    /// The player, set at the first frame.
    const engine::Ref<engine::AudioSource>& audioSource() const { return audioSource_; }

protected:
    void onFirstFrame() override;

private:
    /// For i from 0 to count - 1, exchanges the entries at i and at a random r in [i, count).
    void ShuffleAudioClips();
    /// The endless playing routine; ends with the component's object.
    engine::Routine PlayAudioClips();

    engine::Ref<engine::AudioSource> audioSource_;
    int currentClipIndex_ = 0;
};

} // namespace game
