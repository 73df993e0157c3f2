/*
 * Drives one audio source from a routine that walks the list, waits frame by frame while a clip
 * plays, and shuffles again after each pass. The first frame prepares the source and the first
 * shuffle before the routine starts, since the routine uses both at once. `waited` records whether
 * a pass has given back at least one frame.
 */
#include "game/music/OtoSoundtrackSC.hpp"

#include "game/music/AudioSourceLookup.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <string>
#include <utility>

namespace game {

void OtoSoundtrackSC::onFirstFrame() {
    audioSource_ = findOrAddAudioSource(gameObject());
    if (audioClips.empty()) {
        engine().log().warning("OtoSoundtrackSC script'ine atanan ses dosyası bulunamadı.");
        return;
    }
    ShuffleAudioClips();
    startRoutine(PlayAudioClips());
}

void OtoSoundtrackSC::ShuffleAudioClips() {
    const int count = static_cast<int>(audioClips.size());
    for (int i = 0; i < count; ++i) {
        // Drawing from i upwards leaves settled places alone: with three entries, i = 0 draws from
        // 0 to 2, i = 1 from 1 to 2, and i = 2 swaps with itself.
        const int r = engine().random().range(i, count);
        std::swap(audioClips[static_cast<std::size_t>(i)], audioClips[static_cast<std::size_t>(r)]);
    }
}

engine::Routine OtoSoundtrackSC::PlayAudioClips() {
    for (;;) {
        bool waited = false; // in this pass
        // The bound is read again at each entry, so a list changed from outside cannot be
        // read past its end.
        for (currentClipIndex_ = 0; currentClipIndex_ < static_cast<int>(audioClips.size());
             ++currentClipIndex_) {
            if (auto clip = audioClips[static_cast<std::size_t>(currentClipIndex_)]) {
                // Only the local copy of the pointer is moved; the list keeps its entry for later
                // passes.
                audioSource_->clip = std::move(clip);
                audioSource_->play();
                while (audioSource_->isPlaying()) {
                    waited = true;
                    co_await engine::nextFrame();
                }
            } else {
                engine().log().warning("Index " + std::to_string(currentClipIndex_) +
                                       " için ses dosyası null.");
                waited = true;
                co_await engine::nextFrame();
            }
        }
        // The last clip of one pass can be drawn first in the next.
        ShuffleAudioClips();
        currentClipIndex_ = 0;
        if (!waited) {
            co_await engine::nextFrame(); // nothing started: give the frame back
        }
    }
}

} // namespace game
