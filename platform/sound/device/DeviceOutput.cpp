/*
 * Connects a mixer to a device that pulls blocks, and can hold the game's frames to the device's
 * pace. The time handed to play is added up in frames and compared with the device's own pulled
 * count; the difference decides how long play and the destructor wait. The device's callback
 * reaches the mixer through a shared atomic pointer and gives silence until that is set.
 */
#include "platform/sound/device/DeviceOutput.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace sound {

std::shared_ptr<DeviceOutput>
DeviceOutput::open(Pace pace, const std::function<void(const std::string&)>& warn) {
    std::string error;
    // The card pulls from the mixer, which is made once the card's rate is known: the pull
    // goes through a pointer that is set before the first block is needed and outlives it.
    auto mixer = std::make_shared<std::atomic<Mixer*>>(nullptr);
    auto card = SoundCard::open(
        [mixer](std::span<std::int16_t> stereo) {
            if (Mixer* m = mixer->load()) {
                m->render(stereo);
            } else {
                std::fill(stereo.begin(), stereo.end(), std::int16_t(0));
            }
        },
        error);
    if (card == nullptr) {
        warn("no sound device (" + error + "); the game goes on silent");
        return nullptr;
    }
    std::shared_ptr<DeviceOutput> output(new DeviceOutput(pace, card->sampleRate(), warn));
    *mixer = &output->mixer_;
    output->card_ = std::move(card);
    return output;
}

DeviceOutput::~DeviceOutput() {
    using namespace std::chrono_literals;
    // The limit on waits keeps a device that stopped pulling from blocking destruction.
    for (int waited = 0; pace_ == Pace::Device && ahead() > 0 && waited < 100; ++waited) {
        std::this_thread::sleep_for(5ms);
    }
    card_.reset();
}

double DeviceOutput::ahead() const {
    if (!firstPulled_ || card_ == nullptr) {
        return 0;
    }
    const auto pulled = double(card_->pulledFrames() - *firstPulled_);
    return (madeFrames_ - pulled) / sampleRate();
}

void DeviceOutput::play(std::span<const engine::Ref<engine::AudioSource>> playing,
                        double realSeconds) {
    if (!firstPulled_) {
        // Blocks pulled before the first frame must not count as played, or ahead would start out
        // negative.
        firstPulled_ = card_->pulledFrames();
    }
    mixer_.play(playing, realSeconds);
    madeFrames_ += realSeconds * sampleRate();
    using namespace std::chrono_literals;
    // At 48000 Hz the lead is 2400 frames: with 4000 made and 1000 pulled, it sleeps until 1600
    // are pulled.
    while (pace_ == Pace::Device && ahead() > kLeadSeconds) {
        std::this_thread::sleep_for(1ms);
    }
}

} // namespace sound
