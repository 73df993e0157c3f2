#pragma once

#include "platform/engine/AudioOutput.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/sound/ClipLibrary.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
struct AudioClip;
} // namespace engine

namespace sound {

/// The engine's audio output as samples: interleaved signed 16-bit stereo at a fixed rate.
///
/// Each frame, in the engine's audio phase, `play` hears what the sources play: one voice per
/// playback, which goes on from where it was heard, at the source's volume and pitch, in its
/// clip's group of the mix. `render` then makes the next block from the voices: they are summed
/// in floating point, weighted by their group gains (lowered while a ducking clip is heard) and
/// the master gain, and go through a SoftLimiter, so no sample reaches full scale however many
/// sources play. Mono clips are heard on both sides, clips at any rate and pitch are resampled
/// linearly. A voice starts, stops and changes volume over a few milliseconds, never in a step.
///
/// Two ways to drive it:
///  - with a sink (a capture, a test): `play` renders the stretch of real time the sources are
///    about to advance by, a whole number of frames each time, and hands it to the sink. The
///    engine's sources are then the clock: a voice is always where its source is, and the
///    output is a pure function of the frames, so a capture replays identically.
///  - pulled by a device: `play` only hears the sources; the device's thread calls `render`
///    for each block it needs, and the voices play on between frames, so a slow frame never
///    leaves the device without sound. A voice that has drifted from its source by more than
///    kResyncSeconds (the game's frames fell behind real time, or a paused source went on) is
///    heard again from the source's position.
///
/// The clips are the engine's, but the mixer holds what it needs of them: a source destroyed in
/// the middle of a block is still heard to the end of its fade.
class Mixer : public engine::AudioOutput {
public:
    using Sink = std::function<void(std::span<const std::int16_t>)>;
    using Warn = std::function<void(const std::string&)>;

    /// A mixer whose blocks go to `sink`, one per frame. `sampleRate`: frames per second of the
    /// blocks; `warn` gets a line for each clip file that cannot be decoded.
    Mixer(int sampleRate, Sink sink, Warn warn);
    /// A mixer pulled by a device through `render`.
    Mixer(int sampleRate, Warn warn);

    /// Main thread, once per frame.
    void play(std::span<const engine::Ref<engine::AudioSource>> playing,
              double realSeconds) override;
    /// While suspended nothing is heard: the voices fade out over a few milliseconds and hold
    /// their places; a sink still gets a block of silence per frame. Main thread.
    void suspend(bool suspended) override;
    /// The player's volumes over the content's mix; they glide over kRampSeconds. Main thread.
    void setListenerVolume(const engine::ListenerVolume& volume) override;

    /// Fills `stereo` (interleaved, an even count) with the next frames of the mix. Any thread;
    /// it never waits: when the main thread is hearing the sources at that moment, the block
    /// is silent and counted as starved.
    void render(std::span<std::int16_t> stereo);
    /// Blocks that `render` had to leave silent, since the start.
    std::uint64_t starvedBlocks() const { return starved_.load(); }

    int sampleRate() const { return rate_; }

    /// Full-scale gain ramps take this long: starts, stops, volume and ducking changes.
    static constexpr double kRampSeconds = 0.005;
    /// A pulled voice further than this from its source is heard again from the source.
    static constexpr double kResyncSeconds = 0.25;

private:
    struct Voice {
        engine::Ref<engine::AudioSource> source; // read on the main thread only
        std::uint64_t playback = 0;
        const audiofile::Samples* samples = nullptr;
        double position = 0; // in frames of the clip
        double step = 1;     // frames of the clip per frame of the mix
        bool loop = false;
        float gain = 0; // the source's volume, gliding to `target`
        float target = 0;
        std::size_t group = 0; // index into groups_
        bool leaving = false;  // fading out, then dropped
        bool heard = false;    // asked for by the latest frame
        // The groups its clip ducks, with their factors: the voice may outlive the clip.
        std::vector<std::pair<std::size_t, float>> ducks;
    };
    struct Group {
        std::string name;
        float gain = 1;
        float duck = 1;     // gliding towards the lowest duck of the clips heard
        float listened = 1; // gliding towards the listener's volume for the group
    };
    // What a playing source asks for this frame, worked out before the voices are locked.
    struct Wanted {
        engine::Ref<engine::AudioSource> source;
        std::uint64_t playback;
        const audiofile::Samples* samples;
        const engine::AudioClip* clip; // valid during `hear`
        double position;               // where the source is, in frames of its clip
        double step;
        bool loop;
        float gain;
    };

    // Works out into wanted_ what the sources ask for (decoding clips heard for the first time).
    void want(std::span<const engine::Ref<engine::AudioSource>> playing, double behindSeconds);
    // Matches the voices to wanted_ and takes the mix's gains from the sources' engine; holds
    // the lock.
    void hear(std::span<const engine::Ref<engine::AudioSource>> playing);
    std::size_t groupIndex(std::string_view name);
    // Renders into mix_ and converts; holds the lock.
    void mix(std::span<std::int16_t> stereo);
    // Adds one voice's frames to mix_; false when a clip that does not loop has ended.
    bool mixVoice(Voice& voice, std::size_t frames);

    int rate_;
    Sink sink_;
    ClipLibrary clips_;
    // The frame's work lists, kept to be refilled each frame: what the sources ask for (main
    // thread), and the voices that start (under the lock).
    std::vector<Wanted> wanted_;
    std::vector<Voice> started_;
    std::mutex lock_; // the voices, groups and settings below
    std::vector<Voice> voices_;
    std::vector<Group> groups_;
    float master_ = 1;
    engine::ListenerVolume listener_;
    bool suspended_ = false;
    float awake_ = 1;              // 1 heard, 0 suspended, gliding
    std::vector<float> awakeRamp_; // awake_ at each frame of the block
    std::vector<float> mix_;
    std::vector<float> ramp_; // per-frame factors of the group and suspension glides
    std::vector<std::int16_t> block_;
    double owedFrames_ = 0; // with a sink: the fraction of a frame the blocks fell short by
    std::atomic<std::uint64_t> starved_ = 0;
};

} // namespace sound
