#pragma once

#include "platform/engine/AudioOutput.hpp"
#include "platform/engine/Ref.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class AudioSource;

/// The engine's audio output: knows the sources that have a playback (playing or paused) and
/// advances them once per frame, in the audio phase, by seconds of real time. Owned by the
/// engine; sources join it when a playback starts and leave it when it ends, when they are
/// disabled or deactivated, and in the audio phase of the frame in which they are destroyed,
/// so a frame's work is in proportion to the sources that have a playback, not to all sources.
class AudioMixer {
public:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    /// Sources that outlive the mixer forget it.
    ~AudioMixer();

    /// The sources that are playing now (muted ones included, paused and destroyed ones not),
    /// in the order in which they started. The references are valid as long as their sources
    /// live.
    std::vector<Ref<AudioSource>> playingSources() const;

    /// Called by AudioSource when a playback starts or ends; adding twice keeps one entry.
    /// Both cost O(1).
    void add(AudioSource& source);
    void remove(AudioSource& source);

    /// Advances every playback by `realSeconds` of real time; a non-looping clip that reaches
    /// its end stops and leaves the mixer. The output, if any, hears that stretch first. Called
    /// by the engine once per frame.
    void advance(double realSeconds);

    /// Where the playing sources are heard; null (the default) for nowhere, as in every headless
    /// run. The output may outlive the engine.
    void setOutput(std::shared_ptr<AudioOutput> output) { output_ = std::move(output); }

private:
    /// Empties the source's slot; the list closes its holes at the end of the audio phase.
    void leave(AudioSource& source);

    // Every entry is a live source whose `mixerSlot_` is its index, or a hole (null). A
    // source leaves before it is freed, so no entry dangles.
    std::vector<AudioSource*> sources_;
    std::size_t holes_ = 0;
    std::shared_ptr<AudioOutput> output_;
};

} // namespace engine
