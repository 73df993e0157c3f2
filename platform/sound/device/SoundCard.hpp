#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace sound {

/// The computer's sound device, opened through SDL's audio with a callback: SDL's own audio
/// thread asks for each block of interleaved signed 16-bit stereo as the device needs it, so
/// the device is never left waiting on the game's frames, and nothing on the game's side ever
/// waits for the device. Nothing else of SDL is used, and only this module knows it.
class SoundCard {
public:
    /// Fills a block with the next frames; runs on SDL's audio thread and must never wait.
    using Pull = std::function<void(std::span<std::int16_t> stereo)>;

    /// Opens the default device (SDL_AUDIODRIVER chooses the driver; `disk` with
    /// SDL_DISKAUDIOFILE writes the raw samples to a file instead) and starts pulling. Null,
    /// with `error` set, when there is no sound device.
    static std::unique_ptr<SoundCard> open(Pull pull, std::string& error);
    /// Stops pulling and closes the device.
    ~SoundCard();
    SoundCard(const SoundCard&) = delete;
    SoundCard& operator=(const SoundCard&) = delete;

    /// Frames per second the device plays.
    int sampleRate() const { return rate_; }
    /// Frames pulled since the device opened.
    std::uint64_t pulledFrames() const { return pulled_.load(); }

private:
    SoundCard(Pull pull) : pull_(std::move(pull)) {}
    static void pullInto(void* card, std::uint8_t* stream, int bytes);

    Pull pull_;
    std::uint32_t device_ = 0;
    int rate_ = 0;
    std::atomic<std::uint64_t> pulled_ = 0;
};

} // namespace sound
