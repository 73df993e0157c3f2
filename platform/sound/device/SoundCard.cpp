#include "platform/sound/device/SoundCard.hpp"

#include "platform/engine/ErrorStreamCapture.hpp"

#include <SDL.h>

namespace sound {

namespace {
constexpr int kWantedRate = 48000;
} // namespace

std::unique_ptr<SoundCard> SoundCard::open(Pull pull, std::string& error) {
    // While a device is looked for, the sound libraries under SDL (ALSA's, on a server without
    // a sound card) write lines of their own to standard error; the program reports the one
    // reason SDL gives instead, so what they write then is captured and dropped.
    const engine::ErrorStreamCapture quiet;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // the program handles the stop signals
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SoundCard> card(new SoundCard(std::move(pull)));
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024; // 21 ms at 48 kHz: the game's frames are shorter
    want.callback = &SoundCard::pullInto;
    want.userdata = card.get();
    SDL_AudioSpec have{};
    card->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (card->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    card->rate_ = have.freq;
    SDL_PauseAudioDevice(card->device_, 0);
    return card;
}

SoundCard::~SoundCard() {
    SDL_CloseAudioDevice(device_); // returns once the callback has stopped
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundCard::pullInto(void* card, std::uint8_t* stream, int bytes) {
    auto& self = *static_cast<SoundCard*>(card);
    const std::span stereo(reinterpret_cast<std::int16_t*>(stream),
                           std::size_t(bytes) / sizeof(std::int16_t));
    self.pull_(stereo);
    self.pulled_ += stereo.size() / 2;
}

} // namespace sound
