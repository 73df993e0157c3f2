/*
 * Keeps a list of sources with a playback and moves them on once a frame. Each source stores its
 * own index in the list, so joining and leaving need no search. Leaving only writes null into the
 * slot; advance closes the gaps after its walk.
 */
#include "platform/engine/AudioMixer.hpp"

#include "platform/engine/AudioSource.hpp"

#include <algorithm>

namespace engine {

AudioMixer::~AudioMixer() {
    for (AudioSource* source : sources_) {
        if (source != nullptr) {
            source->mixer_ = nullptr;
            source->mixerSlot_ = -1;
        }
    }
}

std::vector<Ref<AudioSource>> AudioMixer::playingSources() const {
    std::vector<Ref<AudioSource>> out;
    for (AudioSource* source : sources_) {
        if (source != nullptr && !source->isDestroyed() && source->isPlaying()) {
            out.emplace_back(*source);
        }
    }
    return out;
}

void AudioMixer::add(AudioSource& source) {
    if (source.mixerSlot_ >= 0) {
        return;
    }
    source.mixer_ = this;
    source.mixerSlot_ = static_cast<int>(sources_.size());
    sources_.push_back(&source);
}

void AudioMixer::remove(AudioSource& source) {
    if (source.mixerSlot_ >= 0) {
        leave(source);
    }
}

void AudioMixer::leave(AudioSource& source) {
    // Erasing here would shift later entries under the loop in advance and make their stored
    // indices wrong.
    sources_[static_cast<std::size_t>(source.mixerSlot_)] = nullptr;
    source.mixer_ = nullptr;
    source.mixerSlot_ = -1;
    ++holes_;
}

void AudioMixer::advance(double realSeconds) {
    if (output_ != nullptr) {
        output_->play(playingSources(), realSeconds);
    }
    for (AudioSource* source : sources_) {
        if (source == nullptr) {
            continue;
        }
        // A destroyed source leaves at once; its playback ends when it is torn down.
        if (source->isDestroyed() || !source->advance(realSeconds)) {
            leave(*source);
        }
    }
    if (holes_ > 0) {
        std::erase(sources_, nullptr);
        // From A, null, C the erase moves C to index 1, so its slot must go from 2 to 1, or its
        // next leave would miss its own entry.
        for (std::size_t i = 0; i < sources_.size(); ++i) {
            sources_[i]->mixerSlot_ = static_cast<int>(i);
        }
        holes_ = 0;
    }
}

} // namespace engine
