#pragma once

#include "platform/engine/AudioOutput.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/sound/device/SoundCard.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sound {

/// The game's sound on the computer's sound device: a Mixer at the device's rate that the
/// SoundCard pulls.
class DeviceOutput : public engine::AudioOutput {
public:
    /// Whether the frames are held to real time by the device.
    enum class Pace {
        /// A frontend with a clock of its own (a window's display): the frames are never held.
        Free,
        /// Headless commands, whose frames would otherwise run as fast as they can: each frame
        /// waits while what it made is more than kLeadSeconds ahead of the device.
        Device,
    };
    static constexpr double kLeadSeconds = 0.05;

    /// Null, after one line through `warn`, when there is no sound device; the game then goes
    /// on silent. `warn` also gets a line for each clip file that cannot be decoded.
    static std::shared_ptr<DeviceOutput> open(Pace pace,
                                              const std::function<void(const std::string&)>& warn);
    /// With Pace::Device, lets what the frames made play out first (at most half a second).
    ~DeviceOutput() override;

    void play(std::span<const engine::Ref<engine::AudioSource>> playing,
              double realSeconds) override;
    void suspend(bool suspended) override { mixer_.suspend(suspended); }
    void setListenerVolume(const engine::ListenerVolume& volume) override {
        mixer_.setListenerVolume(volume);
    }

    int sampleRate() const { return mixer_.sampleRate(); }
    /// Blocks the device got silence for since it opened, as the game held the mixer.
    std::uint64_t starvedBlocks() const { return mixer_.starvedBlocks(); }

private:
    DeviceOutput(Pace pace, int rate, const std::function<void(const std::string&)>& warn)
        : pace_(pace), mixer_(rate, warn) {}
    // Seconds of what the frames made that the device has not played yet.
    double ahead() const;

    Pace pace_;
    Mixer mixer_;
    std::unique_ptr<SoundCard> card_; // after the mixer, so it stops pulling first
    double madeFrames_ = 0;
    std::optional<std::uint64_t> firstPulled_; // the device's count at the first frame
};

} // namespace sound
