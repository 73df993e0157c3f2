#pragma once

#include "platform/engine/AudioOutput.hpp"
#include "platform/engine/Ref.hpp"

#include <memory>
#include <vector>

namespace engine {

class AudioSource;

/// The engine's audio output: knows the sources that have a playback (playing or paused) and
/// advances them once per frame, in the audio phase, by seconds of real time. Owned by the
/// engine; sources join and leave it themselves.
class AudioMixer {
public:
    /// The sources that are playing now (muted ones included, paused ones not), in the order
    /// in which they started. The references are valid as long as their sources live.
    std::vector<Ref<AudioSource>> playingSources() const;

    /// Called by AudioSource when a playback starts or ends; adding twice keeps one entry.
    void add(AudioSource& source);
    void remove(const AudioSource& source);

    /// Advances every playback by `realSeconds` of real time; a non-looping clip that reaches
    /// its end stops and leaves the mixer. The output, if any, hears that stretch first. Called
    /// by the engine once per frame.
    void advance(double realSeconds);

    /// Where the playing sources are heard; null (the default) for nowhere, as in every headless
    /// run. The output may outlive the engine.
    void setOutput(std::shared_ptr<AudioOutput> output) { output_ = std::move(output); }

private:
    std::vector<Ref<AudioSource>> sources_;
    std::shared_ptr<AudioOutput> output_;
};

} // namespace engine
