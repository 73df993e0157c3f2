/*
 * Opens the device first, because the mixer must run at the rate the device reports.
 */
#include "platform/sound/SoundOutput.hpp"

#include "platform/sound/Mixer.hpp"
#include "platform/sound/SoundCard.hpp"

namespace sound {

std::shared_ptr<engine::AudioOutput>
openSoundOutput(const std::function<void(const std::string&)>& warn) {
    std::string error;
    std::shared_ptr<SoundCard> card = SoundCard::open(error);
    if (card == nullptr) {
        warn("no sound device (" + error + "); the game goes on silent");
        return nullptr;
    }
    const int rate = card->sampleRate();
    // The sink's copy of the pointer keeps the card alive after this function returns, for as long
    // as the mixer holds the sink.
    return std::make_shared<Mixer>(
        rate, [card](std::span<const std::int16_t> block) { card->write(block); }, warn);
}

} // namespace sound
