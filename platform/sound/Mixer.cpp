#include "platform/sound/Mixer.hpp"

#include "platform/engine/AudioSource.hpp"

#include <algorithm>
#include <cmath>

namespace sound {

Mixer::Mixer(int sampleRate, Sink sink, std::function<void(const std::string&)> warn)
    : rate_(sampleRate), sink_(std::move(sink)), clips_(std::move(warn)) {}

void Mixer::play(std::span<const engine::Ref<engine::AudioSource>> playing, double realSeconds) {
    // The block's first frame lies this far behind the sources' present positions: the part of
    // earlier frames that the earlier blocks, a whole number of frames each, did not cover.
    const double behind = owedFrames_ / rate_;
    owedFrames_ += realSeconds * rate_;
    const auto frames = static_cast<std::size_t>(std::floor(owedFrames_ + 1e-9));
    owedFrames_ = std::max(0.0, owedFrames_ - static_cast<double>(frames));

    mix_.assign(2 * frames, 0.0f);
    std::vector<Heard> heard;
    for (const auto& ref : playing) {
        const engine::AudioSource* source = ref.get();
        if (source == nullptr || source->playingClip() == nullptr) {
            continue;
        }
        const engine::AudioClip* clip = source->playingClip().get();
        const float gain = source->mute ? 0.0f : source->volume();
        const auto before = std::ranges::find_if(
            heard_, [&](const Heard& h) { return h.source.get() == source && h.clip == clip; });
        const float fromGain = before == heard_.end() ? gain : before->gain;
        if (const audiofile::Samples* samples = clips_.samples(*clip)) {
            mixSource(*source, *samples, source->time() - behind, fromGain, gain, frames);
        }
        heard.push_back({ref, clip, gain});
    }
    heard_ = std::move(heard);

    block_.resize(mix_.size());
    std::ranges::transform(mix_, block_.begin(), [](float v) {
        return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    });
    sink_(block_);
}

void Mixer::mixSource(const engine::AudioSource& source, const audiofile::Samples& samples,
                      double start, float fromGain, float toGain, std::size_t frames) {
    const auto length = static_cast<std::size_t>(samples.format.frames);
    const auto channels = static_cast<std::size_t>(samples.format.channels);
    if (length == 0 || frames == 0) {
        return;
    }
    const double step = double(samples.format.sampleRate) / rate_;
    double position = start * samples.format.sampleRate;
    for (std::size_t i = 0; i < frames; ++i, position += step) {
        if (position < 0) {
            continue; // before the playback began
        }
        if (position >= double(length)) {
            if (!source.loop) {
                return; // the clip ends inside this block
            }
            position = std::fmod(position, double(length));
        }
        const auto at = static_cast<std::size_t>(position);
        const auto next = at + 1 < length ? at + 1 : (source.loop ? 0 : at);
        const auto frac = static_cast<float>(position - double(at));
        const float gain = fromGain + (toGain - fromGain) * float(i + 1) / float(frames);
        for (std::size_t side = 0; side < 2; ++side) {
            const std::size_t c = channels == 1 ? 0 : side;
            const float a = samples.data[at * channels + c];
            const float b = samples.data[next * channels + c];
            mix_[2 * i + side] += (a + (b - a) * frac) / 32768.0f * gain;
        }
    }
}

} // namespace sound
