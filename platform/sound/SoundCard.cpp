#include "platform/sound/SoundCard.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace sound {

namespace {
constexpr int kWantedRate = 48000;
constexpr int kBytesPerFrame = 2 * int(sizeof(std::int16_t));

// While a device is looked for, the sound libraries under SDL (ALSA's, on a server without a
// sound card) write lines of their own to standard error; the program reports the one reason
// SDL gives instead, so the standard error stream is set aside for that time.
class QuietStandardError {
public:
    QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) {
            ::dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            ::close(null);
        }
    }
    ~QuietStandardError() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

} // namespace

std::unique_ptr<SoundCard> SoundCard::open(std::string& error) {
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // A short lead of silence absorbs the unevenness of frame times.
    const std::vector<std::int16_t> lead(std::size_t(have.freq / 20) * 2, 0);
    SDL_QueueAudio(device, lead.data(), std::uint32_t(lead.size() * sizeof(std::int16_t)));
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SoundCard>(new SoundCard(device, have.freq));
}

SoundCard::~SoundCard() {
    for (int waited = 0; queuedFrames() > 0 && waited < 500; waited += 5) {
        SDL_Delay(5);
    }
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint32_t SoundCard::queuedFrames() const {
    if (SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_PLAYING) {
        return 0; // a device that went away plays nothing more
    }
    return SDL_GetQueuedAudioSize(device_) / kBytesPerFrame;
}

void SoundCard::write(std::span<const std::int16_t> stereo) {
    SDL_QueueAudio(device_, stereo.data(), std::uint32_t(stereo.size_bytes()));
    const auto ahead = std::uint32_t(rate_ / 10);
    while (queuedFrames() > ahead) {
        SDL_Delay(2);
    }
}

} // namespace sound
