#pragma once

#include "platform/engine/AudioOutput.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/SlotList.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class AudioSource;

/// The engine's list of audio playbacks: knows the sources that have a playback (playing or
/// paused) and advances them once per frame, in the audio phase, by seconds of real time. It
/// mixes nothing: an output, when there is one, hears the playing sources. Owned by the engine;
/// sources join it when a playback starts and leave it when it ends, when they are disabled or
/// deactivated, and in the audio phase of the frame in which they are destroyed, so a frame's
/// work is in proportion to the sources that have a playback, not to all sources.
class AudioPlaybacks {
public:
    AudioPlaybacks() = default;
    AudioPlaybacks(const AudioPlaybacks&) = delete;
    AudioPlaybacks& operator=(const AudioPlaybacks&) = delete;
    /// Sources that outlive the list forget it.
    ~AudioPlaybacks();

    /// The sources that are playing now (muted ones included, paused and destroyed ones not),
    /// in the order in which they started. The references are valid as long as their sources
    /// live; the list itself until the next call (its memory is reused from call to call).
    const std::vector<Ref<AudioSource>>& playingSources() const;

    /// Called by AudioSource when a playback starts or ends; adding twice keeps one entry.
    /// Both cost O(1).
    void add(AudioSource& source);
    void remove(AudioSource& source);

    /// Advances every playback by `realSeconds` of real time; a non-looping clip that reaches
    /// its end stops and leaves the list. The output, if any, hears that stretch first. Called
    /// by the engine once per frame.
    void advance(double realSeconds);

    /// Where the playing sources are heard; null (the default) for nowhere, as in every headless
    /// run. The output may outlive the engine.
    void setOutput(std::shared_ptr<AudioOutput> output) { output_ = std::move(output); }

private:
    // Every slot is a live source whose `playbackSlot_` is its slot, or a hole (null). A
    // source leaves before it is freed, so no slot dangles.
    SlotList<AudioSource*> sources_;
    mutable std::vector<Ref<AudioSource>> playing_;
    std::shared_ptr<AudioOutput> output_;
};

} // namespace engine
