/*
 * Moves the listed sources on once a frame, after the output has been given those that are
 * playing. A source carries its list and its slot, and both are set on joining and reset on
 * leaving.
 */
#include "platform/engine/AudioPlaybacks.hpp"

#include "platform/engine/AudioSource.hpp"

namespace engine {

AudioPlaybacks::~AudioPlaybacks() {
    sources_.forEach([](AudioSource* source) {
        source->playbackList_ = nullptr;
        source->playbackSlot_ = -1;
    });
}

const std::vector<Ref<AudioSource>>& AudioPlaybacks::playingSources() const {
    playing_.clear();
    sources_.forEach([this](AudioSource* source) {
        if (!source->isDestroyed() && source->isPlaying()) {
            playing_.emplace_back(*source);
        }
    });
    return playing_;
}

void AudioPlaybacks::add(AudioSource& source) {
    // A second entry would advance the source twice a frame.
    if (source.playbackSlot_ >= 0) {
        return;
    }
    source.playbackList_ = this;
    source.playbackSlot_ = static_cast<int>(sources_.add(&source));
}

void AudioPlaybacks::remove(AudioSource& source) {
    if (source.playbackSlot_ >= 0) {
        sources_.remove(static_cast<std::size_t>(source.playbackSlot_));
        source.playbackList_ = nullptr;
        source.playbackSlot_ = -1;
    }
}

void AudioPlaybacks::advance(double realSeconds) {
    if (output_ != nullptr) {
        output_->play(playingSources(), realSeconds);
    }
    sources_.walk(
        [&](AudioSource* source) {
            // A destroyed source leaves at once; its playback ends when it is torn down.
            if (source->isDestroyed() || !source->advance(realSeconds)) {
                // A source whose clip ended has cleared only its own playback state, so its slot
                // is given up here.
                remove(*source);
            }
        },
        [](AudioSource* source, std::size_t slot) {
            // The stored slot must follow the list's, because remove passes it on without a
            // search.
            source->playbackSlot_ = static_cast<int>(slot);
        });
}

} // namespace engine
