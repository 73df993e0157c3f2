#include "platform/engine/AudioMixer.hpp"

#include "platform/engine/AudioSource.hpp"

#include <algorithm>

namespace engine {

std::vector<Ref<AudioSource>> AudioMixer::playingSources() const {
    std::vector<Ref<AudioSource>> out;
    for (const auto& source : sources_) {
        if (source && source->isPlaying()) {
            out.push_back(source);
        }
    }
    return out;
}

void AudioMixer::add(AudioSource& source) {
    if (std::ranges::none_of(sources_, [&source](const auto& s) { return s.get() == &source; })) {
        sources_.emplace_back(source);
    }
}

void AudioMixer::remove(const AudioSource& source) {
    std::erase_if(sources_, [&source](const auto& s) { return s.weak().lock().get() == &source; });
}

void AudioMixer::advance(double realSeconds) {
    if (output_ != nullptr) {
        output_->play(playingSources(), realSeconds);
    }
    // A destroyed source leaves here at once; its playback ends when it is torn down.
    std::erase_if(sources_, [realSeconds](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.get();
        return source == nullptr || !source->advance(realSeconds);
    });
}

} // namespace engine
