#pragma once

#include "platform/engine/Assets.hpp"
#include "platform/engine/Component.hpp"

#include <cstdint>
#include <memory>

namespace engine {

class AudioPlaybacks;

/// A player of one clip at a time. Playback advances in seconds of real time (the time
/// scale does not slow it down), once per frame in the engine's audio phase, after routines
/// and package work. A source plays only while active and enabled: deactivating, disabling or
/// destroying its object stops it.
class AudioSource : public Component {
public:
    AudioSource() = default;
    /// A source freed while the playbacks list it (one never brought to life) leaves it.
    ~AudioSource() override;

    std::string_view typeName() const override { return "AudioSource"; }

    // Configured values.

    /// The clip that `play` starts; may be null. Changing it does not touch the current
    /// playback: the new clip plays from the next `play`.
    std::shared_ptr<const AudioClip> clip;
    /// Silences the source without stopping it: a muted source goes on playing.
    bool mute = false;
    /// Starts again from the beginning when the clip ends, instead of stopping.
    bool loop = false;
    /// Plays `clip` each time the source is enabled (its object activated, say).
    bool playOnAwake = false;

    /// Volume in 0..1.
    float volume() const { return volume_; }
    /// Sets the volume, clamped to 0..1.
    void setVolume(float volume);
    /// The rate of playback: 1 plays the clip as recorded, 2 an octave higher and twice as
    /// fast. The playback's position (`time`) advances by real time x pitch, so a clip at pitch
    /// 2 ends in half its length.
    float pitch() const { return pitch_; }
    /// Sets the pitch, clamped to kLowestPitch..kHighestPitch; takes effect from this frame's
    /// audio phase on.
    void setPitch(float pitch);
    static constexpr float kLowestPitch = 0.1f;
    static constexpr float kHighestPitch = 4.0f;

    // Playback.

    /// Starts `clip` from its beginning, replacing whatever was playing or paused. Does nothing
    /// but stop the current playback when there is no clip or it has zero length, and nothing
    /// at all while the source is not active and enabled.
    void play();
    /// Holds the playback where it is; `isPlaying` is false until `unPause` or `play`.
    void pause();
    /// Goes on with a paused playback.
    void unPause();
    /// Ends the playback; the position goes back to 0.
    void stop();

    /// True from `play` until a non-looping clip has ended (from the audio phase of the frame
    /// in which it reached its length) or the source stopped; false while paused.
    bool isPlaying() const { return playing_ != nullptr && !paused_; }
    bool isPaused() const { return playing_ != nullptr && paused_; }
    /// The clip of the current playback (playing or paused), or null.
    const std::shared_ptr<const AudioClip>& playingClip() const { return playing_; }
    /// Seconds into the current playback's clip; 0 without one.
    double time() const { return time_; }
    /// How many playbacks `play` has started on this source: an output tells a clip started
    /// again from one that goes on.
    std::uint64_t playbacks() const { return playbacks_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioPlaybacks;

    /// Moves the playback on; false when it has ended.
    bool advance(double realSeconds);
    void endPlayback();

    std::shared_ptr<const AudioClip> playing_;
    AudioPlaybacks* playbackList_ = nullptr; // the list that holds this source, or null
    int playbackSlot_ = -1;                  // the index in that list
    double time_ = 0;
    std::uint64_t playbacks_ = 0;
    float volume_ = 1;
    float pitch_ = 1;
    bool paused_ = false;
};

} // namespace engine
