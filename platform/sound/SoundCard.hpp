#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace sound {

/// The computer's sound device, opened through SDL's audio in queue mode: blocks of interleaved
/// signed 16-bit stereo are queued as the frames make them, and SDL's own audio thread plays
/// them out. Nothing else of SDL is used, and only this module knows it.
class SoundCard {
public:
    /// Opens the default device (SDL_AUDIODRIVER chooses the driver; `disk` with
    /// SDL_DISKAUDIOFILE writes the raw samples to a file instead). Null, with `error` set,
    /// when there is no sound device.
    static std::unique_ptr<SoundCard> open(std::string& error);
    /// Lets what is queued play out (at most half a second), then closes the device.
    ~SoundCard();
    SoundCard(const SoundCard&) = delete;
    SoundCard& operator=(const SoundCard&) = delete;

    /// Frames per second the device plays.
    int sampleRate() const { return rate_; }
    /// Queues a block. Waits while more than a tenth of a second is queued, so a game that runs
    /// its frames faster than real time is held to real time, and what is heard keeps up
    /// with the frames.
    void write(std::span<const std::int16_t> stereo);

private:
    SoundCard(std::uint32_t device, int rate) : device_(device), rate_(rate) {}
    std::uint32_t queuedFrames() const;

    std::uint32_t device_;
    int rate_;
};

} // namespace sound
