#pragma once

#include "platform/engine/AudioOutput.hpp"
#include "platform/sound/ClipLibrary.hpp"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {
class AudioSource;
struct AudioClip;
} // namespace engine

namespace sound {

/// The engine's audio output as samples: each frame it mixes the stretch of real time that the
/// playing sources are about to advance by into interleaved signed 16-bit stereo at a fixed
/// rate, and hands that block to a sink (a sound card, or a capture in a test).
///
/// It is our own small mixer rather than SDL2_mixer because the engine's sources are the clock:
/// every block starts at each source's own position, so what is heard never drifts from what
/// the game believes (a clip is heard to end in the frame the radio moves on), a restart,
/// pause or loop is exact, and the output is a pure function of the frames, so a capture
/// replays identically. SDL2_mixer's channels keep their own clock and cannot start a sound
/// part-way, which a source that loops or is paused needs.
///
/// A source is heard at its volume, silent while muted, mono clips on both sides, clips at any
/// rate resampled linearly. A change of volume or mute glides over one frame instead of
/// clicking. A source stops being heard in the frame it stops, is paused, switched off or
/// destroyed. The mix is clipped to full scale.
class Mixer : public engine::AudioOutput {
public:
    using Sink = std::function<void(std::span<const std::int16_t>)>;

    /// `sampleRate`: frames per second of the blocks; `warn` gets a line for each clip file
    /// that cannot be decoded.
    Mixer(int sampleRate, Sink sink, std::function<void(const std::string&)> warn);

    void play(std::span<const engine::Ref<engine::AudioSource>> playing,
              double realSeconds) override;

    int sampleRate() const { return rate_; }

private:
    // A source heard in the last block, with the gain it ended at.
    struct Heard {
        engine::Ref<engine::AudioSource> source;
        const engine::AudioClip* clip;
        float gain;
    };

    // Adds `frames` of the source, from `start` seconds into its clip, gliding from one gain
    // to the other.
    void mixSource(const engine::AudioSource& source, const audiofile::Samples& samples,
                   double start, float fromGain, float toGain, std::size_t frames);

    int rate_;
    Sink sink_;
    ClipLibrary clips_;
    std::vector<Heard> heard_;
    double owedFrames_ = 0; // the fraction of a frame that the blocks so far fell short by
    std::vector<float> mix_;
    std::vector<std::int16_t> block_;
};

} // namespace sound
