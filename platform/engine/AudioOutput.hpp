#pragma once

#include "platform/engine/Ref.hpp"

#include <span>

namespace engine {

class AudioSource;

/// What the player sets of the sound, over the content's mix: gains in 0..1 for the whole mix,
/// for the group "music" and for every other group (the effects and engines), and mute.
struct ListenerVolume {
    float master = 1, music = 1, effects = 1;
    bool mute = false;
    bool operator==(const ListenerVolume&) const = default;
};

/// Hears what the engine's audio sources play: a sound card, or a capture in a test. The engine
/// itself plays nothing; an output never changes a source and never decides what plays.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// Called once per frame in the audio phase, on the main thread, just before the playbacks
    /// advance: the output renders the next `realSeconds` of real time of each source, from the
    /// source's present position (`AudioSource::time`), with its clip, loop, volume and mute.
    /// `playing` holds the sources that are playing now (paused ones are not heard).
    virtual void play(std::span<const Ref<AudioSource>> playing, double realSeconds) = 0;
    /// While suspended (a full-screen ad covers the game, say) nothing is heard, whatever the
    /// sources do; when it ends the sources are heard again where they are. Main thread.
    virtual void suspend(bool suspended) = 0;
    /// The player's volumes from now on, gliding there as any change of gain does. Main thread.
    virtual void setListenerVolume(const ListenerVolume& volume) = 0;
};

} // namespace engine
