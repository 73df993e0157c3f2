#include "platform/audiofile/AudioFile.hpp"

#include "platform/engine/RegularFile.hpp"

#define STB_VORBIS_HEADER_ONLY
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <stb_vorbis.h>

namespace audiofile {

namespace {

// Larger files are refused before they are read: no clip of the game comes near this.
constexpr std::size_t maxFileBytes = 64u << 20;

using Bytes = std::span<const unsigned char>;

Bytes asBytes(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

bool startsWith(Bytes bytes, std::size_t at, const char* text) {
    const std::size_t n = std::strlen(text);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, text, n) == 0;
}

std::uint32_t littleEndian(Bytes bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + std::size_t(i)];
    }
    return value;
}

std::string checkChannels(int channels) {
    return channels == 1 || channels == 2
               ? std::string()
               : "it has " + std::to_string(channels) + " channels; a clip is mono or stereo";
}

// A WAV file: where its samples are and how they are laid out.
struct WavLayout {
    Format format;
    std::size_t dataOffset = 0;
};

Read<WavLayout> readWav(Bytes bytes) {
    std::optional<Format> format;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body) {
            return {std::nullopt, "it is cut short (a chunk runs past the end of the file)"};
        }
        if (startsWith(bytes, at, "fmt ")) {
            if (size < 16) {
                return {std::nullopt, "it has a format chunk that is too short"};
            }
            const auto encoding = littleEndian(bytes, body, 2);
            const auto bits = littleEndian(bytes, body + 14, 2);
            if (encoding != 1 || bits != 16) {
                return {std::nullopt, "it is a WAV file that is not 16-bit PCM"};
            }
            format = Format{int(littleEndian(bytes, body + 4, 4)),
                            int(littleEndian(bytes, body + 2, 2)), 0};
            if (auto error = checkChannels(format->channels); !error.empty()) {
                return {std::nullopt, error};
            }
            if (format->sampleRate <= 0) {
                return {std::nullopt, "it has no sample rate"};
            }
        } else if (startsWith(bytes, at, "data")) {
            if (!format) {
                return {std::nullopt, "it has its samples before their format"};
            }
            format->frames = size / (2u * unsigned(format->channels));
            return {WavLayout{*format, body}, {}};
        }
        at = body + size + (size % 2);
    }
    return {std::nullopt, "it is a WAV file without samples"};
}

const std::string badVorbis = "it is not a readable Ogg Vorbis file (cut short or damaged)";

struct VorbisCloser {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

Read<Format> readOgg(Bytes bytes) {
    int ignored = 0;
    std::unique_ptr<stb_vorbis, VorbisCloser> vorbis(
        stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &ignored, nullptr));
    if (!vorbis) {
        return {std::nullopt, badVorbis};
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (auto channelError = checkChannels(info.channels); !channelError.empty()) {
        return {std::nullopt, channelError};
    }
    const unsigned frames = stb_vorbis_stream_length_in_samples(vorbis.get());
    if (frames == 0 || info.sample_rate == 0) {
        return {std::nullopt, "it is an Ogg Vorbis file whose length cannot be read"};
    }
    return {Format{int(info.sample_rate), info.channels, frames}, {}};
}

enum class Kind { Ogg, Wav, Unknown };

Kind kindOf(Bytes bytes) {
    if (startsWith(bytes, 0, "OggS")) {
        return Kind::Ogg;
    }
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WAVE")) {
        return Kind::Wav;
    }
    return Kind::Unknown;
}

const std::string notAudio = "it is neither an Ogg Vorbis nor a WAV file";

} // namespace

Read<Format> readFormat(const std::filesystem::path& file) {
    const auto read = engine::readRegularFile(file, maxFileBytes);
    if (!read) {
        return {std::nullopt, read.reason};
    }
    const Bytes bytes = asBytes(read.bytes);
    switch (kindOf(bytes)) {
    case Kind::Ogg:
        return readOgg(bytes);
    case Kind::Wav: {
        auto wav = readWav(bytes);
        if (!wav.value) {
            return {std::nullopt, wav.error};
        }
        return {wav.value->format, {}};
    }
    case Kind::Unknown:
        break;
    }
    return {std::nullopt, notAudio};
}

Read<Samples> decode(const std::filesystem::path& file) {
    const auto read = engine::readRegularFile(file, maxFileBytes);
    if (!read) {
        return {std::nullopt, read.reason};
    }
    const Bytes data = asBytes(read.bytes);
    switch (kindOf(data)) {
    case Kind::Ogg: {
        const auto format = readOgg(data);
        if (!format.value) {
            return {std::nullopt, format.error};
        }
        int channels = 0;
        int rate = 0;
        short* output = nullptr;
        const int frames =
            stb_vorbis_decode_memory(data.data(), int(data.size()), &channels, &rate, &output);
        std::unique_ptr<short, decltype(&std::free)> owned(output, &std::free);
        if (frames < 0 || output == nullptr) {
            return {std::nullopt, badVorbis};
        }
        Samples samples{{rate, channels, std::uint64_t(frames)}, {}};
        samples.data.assign(output, output + std::size_t(frames) * std::size_t(channels));
        return {std::move(samples), {}};
    }
    case Kind::Wav: {
        const auto wav = readWav(data);
        if (!wav.value) {
            return {std::nullopt, wav.error};
        }
        Samples samples{wav.value->format, {}};
        samples.data.resize(std::size_t(wav.value->format.frames) *
                            std::size_t(wav.value->format.channels));
        for (std::size_t i = 0; i < samples.data.size(); ++i) {
            samples.data[i] =
                std::int16_t(littleEndian(data, wav.value->dataOffset + 2 * i, 2) & 0xFFFF);
        }
        return {std::move(samples), {}};
    }
    case Kind::Unknown:
        break;
    }
    return {std::nullopt, notAudio};
}

} // namespace audiofile
