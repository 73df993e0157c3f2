/*
 * Turns the list of playing sources into blocks of 16-bit stereo. Each frame the sources are first
 * reduced, outside the lock, to a list of requests; under the lock these are matched to the
 * running voices, which go on, start or fade out. Blocks are then mixed without looking at the
 * sources again, either at once for the sink or when another thread calls render. Both paths share
 * the voices, groups and settings under one mutex, which the mixing step expects its caller to
 * hold.
 */
#include "platform/sound/Mixer.hpp"

#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/sound/SoftLimiter.hpp"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {
// A duck takes hold within 20 ms, as the bang starts, and lets go over half a second.
constexpr double kDuckFallSeconds = 0.02;
constexpr double kDuckRiseSeconds = 0.5;

// Moves by at most one step and clamps at the goal, so a finished glide lands on it exactly. The
// tests for a gain or awake_ equal to 0 in mix rely on that.
float glide(float from, float to, float down, float up) {
    return to < from ? std::max(to, from - down) : std::min(to, from + up);
}
} // namespace

Mixer::Mixer(int sampleRate, Sink sink, Warn warn)
    : rate_(sampleRate), sink_(std::move(sink)), clips_(std::move(warn)) {}

Mixer::Mixer(int sampleRate, Warn warn) : rate_(sampleRate), clips_(std::move(warn)) {}

void Mixer::play(std::span<const engine::Ref<engine::AudioSource>> playing, double realSeconds) {
    if (!sink_) {
        want(playing, 0);
        hear(playing);
        return;
    }
    // The block's first frame lies this far behind the sources' present positions: the part of
    // earlier frames that the earlier blocks, a whole number of frames each, did not cover.
    const double behind = owedFrames_ / rate_;
    owedFrames_ += realSeconds * rate_;
    // At 48000 Hz and 144 frames a second, each call owes 333.33 frames: two blocks of 333 are
    // followed by one of 334. The small addend keeps a sum that rounding left just under a whole
    // number from losing a frame, and the max below keeps the remainder from going negative.
    const auto frames = static_cast<std::size_t>(std::floor(owedFrames_ + 1e-9));
    owedFrames_ = std::max(0.0, owedFrames_ - static_cast<double>(frames));
    want(playing, behind);
    hear(playing);
    block_.resize(2 * frames);
    // Taken only now because hear takes the same non-recursive mutex. It is still held while the
    // sink runs, so a sink must not call back into the mixer's locking methods.
    const std::lock_guard hold(lock_);
    mix(block_);
    sink_(block_);
}

void Mixer::suspend(bool suspended) {
    const std::lock_guard hold(lock_);
    suspended_ = suspended;
}

void Mixer::setListenerVolume(const engine::ListenerVolume& volume) {
    const std::lock_guard hold(lock_);
    listener_ = volume;
}

// Runs before the lock is taken because a first decode can be slow, and render gives up with
// silence whenever the lock is busy.
void Mixer::want(std::span<const engine::Ref<engine::AudioSource>> playing, double behindSeconds) {
    wanted_.clear();
    for (const auto& ref : playing) {
        const engine::AudioSource* source = ref.get();
        if (source == nullptr || source->playingClip() == nullptr) {
            continue;
        }
        const engine::AudioClip* clip = source->playingClip().get();
        const audiofile::Samples* samples = clips_.samples(*clip);
        if (samples == nullptr || samples->format.frames == 0) {
            continue; // a silent clip: nothing to hear
        }
        const double clipRate = samples->format.sampleRate;
        const double pitch = source->pitch();
        // A 22050 Hz clip at pitch 1 in a 44100 Hz mix steps 0.5 clip frames per output frame. A
        // muted source still gets a voice, with gain 0, so its place advances and unmuting
        // continues from there. The position can be slightly negative just after a start; mixVoice
        // skips those frames.
        wanted_.push_back({ref, source->playbacks(), samples, clip,
                           (source->time() - behindSeconds * pitch) * clipRate,
                           clipRate / rate_ * pitch, source->loop,
                           source->mute ? 0.0f : source->volume()});
    }
}

void Mixer::hear(std::span<const engine::Ref<engine::AudioSource>> playing) {
    const std::lock_guard hold(lock_);
    // With no source there is no engine to ask, so the last gains stay in force while the
    // remaining voices fade.
    if (!playing.empty() && playing.front()) {
        const engine::AudioMix& mix = playing.front()->engine().assets().mix();
        master_ = mix.master;
        for (Group& group : groups_) {
            group.gain = mix.groupGain(group.name);
        }
        for (const auto& [name, gain] : mix.groups) {
            groups_[groupIndex(name)].gain = gain;
        }
    }
    for (Voice& voice : voices_) {
        voice.heard = false;
    }
    started_.clear();
    for (const Wanted& w : wanted_) {
        const auto group = groupIndex(w.clip->group);
        // The playback number tells a restart on the same source from the sound already running. A
        // leaving voice is not matched, so a source heard again during the fade gets a new voice
        // that overlaps the old one.
        const auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
            return !v.leaving && v.playback == w.playback && v.source.get() == w.source.get();
        });
        if (it != voices_.end()) {
            double drift = w.position - it->position;
            const auto length = double(w.samples->format.frames);
            if (w.loop) {
                // Takes the shorter way round the loop: in a clip of 1000 frames, a source at 10
                // and a voice at 990 differ by -980, which becomes 20.
                drift -= length * std::round(drift / length);
            }
            // Within the tolerance, 11025 frames for a 44100 Hz clip, the voice keeps its own
            // position, since moving it would be heard as a jump.
            if (std::abs(drift) <= kResyncSeconds * w.samples->format.sampleRate) {
                it->target = w.gain;
                it->step = w.step;
                it->loop = w.loop;
                it->group = group;
                it->heard = true;
                continue;
            }
            it->leaving = true; // and heard again from where its source is
        }
        Voice& voice = started_.emplace_back(Voice{w.source,
                                                   w.playback,
                                                   w.samples,
                                                   w.position,
                                                   w.step,
                                                   w.loop,
                                                   0,
                                                   w.gain,
                                                   group,
                                                   false,
                                                   true,
                                                   {}});
        for (const auto& [name, factor] : w.clip->ducks) {
            voice.ducks.emplace_back(groupIndex(name), factor);
        }
    }
    // Covers sources that stopped as well as voices given up above for drift; both glide to 0 and
    // are dropped in mix.
    for (Voice& voice : voices_) {
        if (!voice.heard) {
            voice.leaving = true;
        }
        if (voice.leaving) {
            voice.target = 0;
        }
    }
    voices_.insert(voices_.end(), std::make_move_iterator(started_.begin()),
                   std::make_move_iterator(started_.end()));
}

std::size_t Mixer::groupIndex(std::string_view name) {
    const auto it = std::find_if(groups_.begin(), groups_.end(),
                                 [name](const Group& g) { return g.name == name; });
    if (it != groups_.end()) {
        return std::size_t(it - groups_.begin());
    }
    // Groups are only appended, so the indices held by voices and their ducks stay valid.
    groups_.push_back({std::string(name), 1, 1});
    return groups_.size() - 1;
}

void Mixer::render(std::span<std::int16_t> stereo) {
    const std::unique_lock hold(lock_, std::try_to_lock);
    if (!hold.owns_lock()) {
        // The voices do not advance during such a block, so the lag shows up as drift in a later
        // hear.
        std::fill(stereo.begin(), stereo.end(), std::int16_t(0));
        ++starved_;
        return;
    }
    mix(stereo);
}

void Mixer::mix(std::span<std::int16_t> stereo) {
    const std::size_t frames = stereo.size() / 2;
    mix_.assign(2 * frames, 0.0f);
    // The step that crosses the full range in the given time: 5 ms at 48000 Hz is 240 frames, so
    // 1/240 each.
    const auto perFrame = [this](double seconds) { return float(1.0 / (seconds * rate_)); };
    const float ramp = perFrame(kRampSeconds);

    // The suspension and each group's duck glide frame by frame; their product with the gains
    // is the factor each voice of the group is heard at.
    const float wasAwake = awake_;
    awakeRamp_.resize(frames);
    for (float& a : awakeRamp_) {
        awake_ = glide(awake_, suspended_ ? 0.0f : 1.0f, ramp, ramp);
        a = awake_;
    }
    // One row of factors per group, row g starting at g * frames; mixVoice reads the row of its
    // voice's group.
    ramp_.resize(groups_.size() * frames);
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        Group& group = groups_[g];
        float duck = 1;
        for (const Voice& voice : voices_) {
            for (const auto& [ducked, factor] : voice.ducks) {
                // Ducks do not multiply: factors 0.5 and 0.3 together give 0.3. A voice that is
                // leaving or muted no longer holds a group down.
                if (ducked == g && !voice.leaving && voice.target > 0) {
                    duck = std::min(duck, factor);
                }
            }
        }
        const float listened =
            listener_.mute
                ? 0.0f
                : listener_.master * (group.name == "music" ? listener_.music : listener_.effects);
        for (std::size_t i = 0; i < frames; ++i) {
            group.duck =
                glide(group.duck, duck, perFrame(kDuckFallSeconds), perFrame(kDuckRiseSeconds));
            group.listened = glide(group.listened, listened, ramp, ramp);
            ramp_[g * frames + i] =
                master_ * group.gain * group.duck * group.listened * awakeRamp_[i];
        }
    }

    // Suspended all through the block: the voices hold their places.
    if (!(wasAwake == 0 && awake_ == 0)) {
        // mixVoice runs first, so the last frames of a fade are still added before the voice goes.
        // A muted voice that is not leaving stays, even at gain 0.
        std::erase_if(voices_, [&](Voice& voice) {
            return !mixVoice(voice, frames) || (voice.leaving && voice.gain == 0);
        });
    }

    for (std::size_t i = 0; i < mix_.size(); ++i) {
        // The limiter's ceiling of 0.933 gives at most about 30572, so the cast to 16 bits cannot
        // overflow.
        stereo[i] = static_cast<std::int16_t>(std::lround(SoftLimiter::apply(mix_[i]) * 32767.0f));
    }
}

// Relies on want having dropped clips of zero frames, as the wrap and the sample lookups need a
// length above 0.
bool Mixer::mixVoice(Voice& voice, std::size_t frames) {
    const audiofile::Samples& samples = *voice.samples;
    const auto length = static_cast<std::size_t>(samples.format.frames);
    const auto channels = static_cast<std::size_t>(samples.format.channels);
    const float ramp = float(1.0 / (kRampSeconds * rate_));
    const float* factor = &ramp_[voice.group * frames];
    for (std::size_t i = 0; i < frames; ++i, voice.position += voice.step) {
        voice.gain = glide(voice.gain, voice.target, ramp, ramp);
        if (voice.position < 0) {
            continue; // before the playback began
        }
        if (voice.position >= double(length)) {
            if (!voice.loop) {
                return false; // the clip ends inside this block
            }
            // Keeps the fraction past the end, so 1000.5 in a clip of 1000 frames becomes 0.5, and
            // copes with a step longer than the clip.
            voice.position = std::fmod(voice.position, double(length));
        }
        const auto at = static_cast<std::size_t>(voice.position);
        // The last frame of a loop blends into the first, which keeps the seam smooth; without a
        // loop it blends with itself instead of reading past the end.
        const auto next = at + 1 < length ? at + 1 : (voice.loop ? 0 : at);
        const auto frac = static_cast<float>(voice.position - double(at));
        const float gain = voice.gain * factor[i] / 32768.0f;
        for (std::size_t side = 0; side < 2; ++side) {
            const std::size_t c = channels == 1 ? 0 : side;
            const float a = samples.data[at * channels + c];
            const float b = samples.data[next * channels + c];
            // At position 2.25, with 100 in frame 2 and 200 in frame 3, the interpolated value is
            // 125 before the gain.
            mix_[2 * i + side] += (a + (b - a) * frac) * gain;
        }
    }
    return true;
}

} // namespace sound
