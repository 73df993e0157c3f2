/*
 * Runs one clip at a time as a small state machine: play takes hold of the clip and joins the
 * engine's list, whose advance then moves the position on. Playback ends through stop, which also
 * leaves the list, or at the clip's end, where the list drops the source itself.
 */
#include "platform/engine/AudioSource.hpp"

#include "platform/engine/AudioPlaybacks.hpp"
#include "platform/engine/Engine.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

AudioSource::~AudioSource() {
    if (playbackList_ != nullptr) {
        playbackList_->remove(*this);
    }
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::clamp(pitch, kLowestPitch, kHighestPitch);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        return;
    }
    stop();
    // Written as a negation so that a length that is not a number is refused too; the loop in
    // advance divides by it.
    if (clip == nullptr || !(clip->length > 0)) {
        return;
    }
    playing_ = clip;
    ++playbacks_;
    engine().audio().add(*this);
}

void AudioSource::pause() {
    if (isPlaying()) {
        paused_ = true;
    }
}

void AudioSource::unPause() {
    paused_ = false;
}

void AudioSource::stop() {
    if (playing_ != nullptr) {
        endPlayback();
        if (playbackList_ != nullptr) {
            playbackList_->remove(*this);
        }
    }
}

void AudioSource::onEnable() {
    if (playOnAwake) {
        play();
    }
}

void AudioSource::onDisable() {
    stop();
}

bool AudioSource::advance(double realSeconds) {
    if (playing_ == nullptr) {
        return false;
    }
    if (paused_) {
        return true;
    }
    time_ += realSeconds * double(pitch_);
    const double length = playing_->length;
    if (!hasPassed(time_, length)) {
        return true;
    }
    if (loop) {
        // One long frame may pass the end more than once: at about 5 seconds into a clip of 2, two
        // whole lengths come off and 1 remains.
        time_ = std::max(0.0, time_ - length * std::floor(reachedBy(time_) / length));
        return true;
    }
    endPlayback();
    return false;
}

void AudioSource::endPlayback() {
    playing_.reset();
    paused_ = false;
    time_ = 0;
}

} // namespace engine
