/*
 * Routes the buttons, the slider and the per-frame check into a few methods that share the source,
 * the current index and the mute flag. Clip changes go through `playEntry`, which keeps the index
 * and the source's clip in step. The mute flag gates both automatic advance and volume changes,
 * and the tint and widget visibility are derived from it after each toggle.
 */
#include "game/music/SoundtrackManager.hpp"

#include "game/music/AudioSourceLookup.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

void SoundtrackManager::onFirstFrame() {
    audioSource_ = findOrAddAudioSource(gameObject());
    if (volumeSlider) {
        listen(volumeSlider->onValueChanged(), [this](float value) { SetVolume(value); });
        volumeSlider->setValue(0.5f); // SetVolume ignores it: the radio is muted
    }
    // Set on the source directly, because `SetVolume` does nothing while the radio is muted.
    audioSource_->setVolume(0.5f);
    if (muteButton) {
        listen(muteButton->onClick(), [this] { ToggleMute(); });
    }
    if (nextButton) {
        listen(nextButton->onClick(), [this] { PlayNextClip(); });
    }
    if (previousButton) {
        listen(previousButton->onClick(), [this] { PlayPreviousClip(); });
    }
    UpdateButtonColor();
    UpdateUIVisibility();
}

void SoundtrackManager::everyFrame() {
    // Without the mute test, a source paused by muting would be started again on the next frame.
    if (!audioSource_->isPlaying() && !isMuted_) {
        PlayNextClip();
    }
}

void SoundtrackManager::PlayNextClip() {
    if (audioClips.empty()) {
        return;
    }
    // The remainder wraps the end: with three clips, index 2 leads to (2 + 1) % 3 = 0.
    playEntry((currentClipIndex_ + 1) % static_cast<int>(audioClips.size()));
}

void SoundtrackManager::PlayPreviousClip() {
    if (audioClips.empty()) {
        return;
    }
    const int count = static_cast<int>(audioClips.size());
    // Adding `count` first keeps the left side from going negative, where % would give a negative
    // index: from 0 with three clips, (3 + 0 - 1) % 3 = 2.
    playEntry((count + currentClipIndex_ - 1) % count);
}

void SoundtrackManager::playEntry(int index) {
    currentClipIndex_ = index;
    audioSource_->clip = audioClips[static_cast<std::size_t>(index)];
    audioSource_->play();
}

void SoundtrackManager::SetVolume(float volume) {
    if (!isMuted_) {
        audioSource_->setVolume(volume);
    }
}

void SoundtrackManager::ToggleMute() {
    // Flipped first, since the steps below, `UpdateButtonColor` and `UpdateUIVisibility` all read
    // the new state.
    isMuted_ = !isMuted_;
    audioSource_->mute = isMuted_;
    if (isMuted_) {
        if (audioSource_->isPlaying()) {
            audioSource_->pause();
        }
    } else if (!audioSource_->isPlaying()) {
        PlayNextClip();
    }
    UpdateButtonColor();
    UpdateUIVisibility();
}

void SoundtrackManager::UpdateButtonColor() {
    if (engine::Image* image = muteImage()) {
        image->colour = isMuted_ ? mutedColor : unmutedColor;
    }
}

void SoundtrackManager::UpdateUIVisibility() {
    const bool shown = !isMuted_;
    if (volumeSlider) {
        volumeSlider->gameObject().setActive(shown);
    }
    if (nextButton) {
        nextButton->gameObject().setActive(shown);
    }
    if (previousButton) {
        previousButton->gameObject().setActive(shown);
    }
}

engine::Image* SoundtrackManager::muteImage() {
    if (!require(muteButton, "muteButton")) {
        return nullptr;
    }
    engine::Image* image = muteButton->gameObject().getComponent<engine::Image>();
    if (image == nullptr) {
        reportFault("the object of 'muteButton' carries no Image; the mute button is not tinted");
    }
    return image;
}

} // namespace game
