/*
 * Chains two routines on one audio source: the intro waits for its clip to end, then starts the
 * random player and finishes. The random player draws from a shrinking copy of the list and
 * refills it when it runs out.
 */
#include "game/music/StartSoundtrackSC.hpp"

#include "game/music/AudioSourceLookup.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

void StartSoundtrackSC::onFirstFrame() {
    audioSource_ = findOrAddAudioSource(gameObject());
    if (!firstClip) {
        engine().log().warning("Birinci ses dosyası atanmamış.");
        return;
    }
    startRoutine(PlayFirstClip());
}

engine::Routine StartSoundtrackSC::PlayFirstClip() {
    audioSource_->clip = firstClip;
    audioSource_->play();
    while (audioSource_->isPlaying()) {
        co_await engine::nextFrame();
    }
    // Tested before the hand-over, because the random loop would end at once on an empty list.
    if (randomClips.empty()) {
        engine().log().warning("Random çalınacak ses dosyası bulunamadı.");
        co_return;
    }
    startRoutine(PlayRandomClips());
}

engine::Routine StartSoundtrackSC::PlayRandomClips() {
    auto clipsToPlay = randomClips;
    bool waited = false; // in this pass
    while (!clipsToPlay.empty()) {
        const int randomIndex = engine().random().range(0, static_cast<int>(clipsToPlay.size()));
        audioSource_->clip = clipsToPlay[static_cast<std::size_t>(randomIndex)];
        audioSource_->play();
        while (audioSource_->isPlaying()) {
            waited = true;
            co_await engine::nextFrame();
        }
        // Erased only after the clip has ended; the index still fits because this routine's copy
        // has not changed meanwhile.
        clipsToPlay.erase(clipsToPlay.begin() + randomIndex);
        if (clipsToPlay.empty()) {
            // Refilling inside the body keeps the loop condition true, so the loop goes on. The
            // entry just played can be drawn again straight away.
            clipsToPlay = randomClips;
            if (!waited) {
                co_await engine::nextFrame(); // nothing started: give the frame back
            }
            waited = false;
        }
    }
}

} // namespace game
