/*
 * Recognises Ogg Vorbis and 16-bit PCM WAV data by signature and yields either the layout alone
 * (`readFormat`) or the layout with all samples (`decode`). The path overloads read the file into
 * memory and hand its bytes to the byte overloads, which branch on `kindOf`. WAV data goes through
 * `readWav`, Ogg data through a short-lived `VorbisStream` over vorbisfile. Both meet the same
 * limits in `checkLayout` before room for samples is set aside. A failure travels back as text in
 * the `Read` result, without a value.
 */
#include "platform/audiofile/AudioFile.hpp"

#include "platform/engine/RegularFile.hpp"

#include <algorithm>
#include <cstring>
#include <ogg/ogg.h>
#include <span>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace audiofile {

namespace {

Bytes asBytes(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

bool startsWith(Bytes bytes, std::size_t at, const char* text) {
    const std::size_t n = std::strlen(text);
    // The length test comes first, so data too short for the text gives false and nothing past its
    // end is compared.
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, text, n) == 0;
}

std::uint32_t littleEndian(Bytes bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    // Goes from the last byte to the first, so the last ends up highest: 44 AC 00 00 (hex) gives
    // 0xAC44, which is 44100. Nothing is bounds-checked here; callers make sure that `count`
    // bytes, at most 4, exist at `at`.
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + std::size_t(i)];
    }
    return value;
}

template <class T> Read<T> fault(std::string why) {
    return {std::nullopt, std::move(why)};
}

const std::string tooLong = "it decodes to more than " + std::to_string(limits::maxSamples) +
                            " samples (all channels counted); a clip is shorter";

// The limits that hold for every kind of file; empty when the layout is within them.
std::string checkLayout(long long sampleRate, long long channels, std::uint64_t frames) {
    // Has to come first: the division further down relies on `channels` being 1 or 2.
    if (channels != 1 && channels != 2) {
        return "it has " + std::to_string(channels) + " channels; a clip is mono or stereo";
    }
    if (sampleRate < limits::minSampleRate || sampleRate > limits::maxSampleRate) {
        return "its sample rate is " + std::to_string(sampleRate) + " Hz; a clip's is " +
               std::to_string(limits::minSampleRate) + " to " +
               std::to_string(limits::maxSampleRate) + " Hz";
    }
    // Divides the limit instead of multiplying `frames`, since the product could wrap around for a
    // huge claimed length and slip under the limit. Callers that want only the rate and channels
    // judged pass 0 frames.
    if (frames > limits::maxSamples / std::uint64_t(channels)) {
        return tooLong;
    }
    return {};
}

// A WAV file: where its samples are and how they are laid out.
struct WavLayout {
    Format format;
    std::size_t dataOffset = 0;
};

Read<WavLayout> readWav(Bytes bytes) {
    std::optional<Format> format;
    // Chunks start after the 12 bytes of `RIFF`, a size and `WAVE`, whose two tags `kindOf` has
    // already matched.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        // The subtraction cannot wrap, as the loop condition keeps `body` within the file. Past
        // this test the whole chunk body may be read.
        if (size > bytes.size() - body) {
            return fault<WavLayout>("it is cut short (a chunk runs past the end of the file)");
        }
        if (startsWith(bytes, at, "fmt ")) {
            if (size < 16) {
                return fault<WavLayout>("it has a format chunk that is too short");
            }
            const auto encoding = littleEndian(bytes, body, 2);
            const auto bits = littleEndian(bytes, body + 14, 2);
            if (encoding != 1 || bits != 16) {
                return fault<WavLayout>("it is a WAV file that is not 16-bit PCM");
            }
            const auto channels = littleEndian(bytes, body + 2, 2);
            const auto rate = littleEndian(bytes, body + 4, 4);
            // The length is unknown until the data chunk, so 0 is passed. Rate and channels are
            // narrowed to `int` only after this check.
            if (auto error = checkLayout(rate, channels, 0); !error.empty()) {
                return fault<WavLayout>(error);
            }
            format = Format{int(rate), int(channels), 0};
        } else if (startsWith(bytes, at, "data")) {
            if (!format) {
                return fault<WavLayout>("it has its samples before their format");
            }
            // A frame is one 2-byte sample per channel, and the division drops an incomplete last
            // frame: 10 bytes of stereo give 10 / 4 = 2 frames and leave 2 bytes unused.
            format->frames = size / (2u * unsigned(format->channels));
            if (auto error = checkLayout(format->sampleRate, format->channels, format->frames);
                !error.empty()) {
                return fault<WavLayout>(error);
            }
            return {WavLayout{*format, body}, {}};
        }
        // Chunks are padded to an even length that `size` does not count: after a 5-byte body the
        // next chunk starts 6 bytes on.
        at = body + size + (size % 2);
    }
    return fault<WavLayout>("it is a WAV file without samples");
}

const std::string badVorbis = "it is not a readable Ogg Vorbis file (cut short or damaged)";

// What an Ogg file is refused for before the decoder sees it (empty when nothing): more than one
// logical stream, chained or multiplexed, so that the decoder never keeps the headers of
// thousands of links; and a rate or channel count past the limits, read from the identification
// header itself, since the decoder's rate is a long, which a 32-bit build reads 2^32 - 1 into as
// -1 and calls damage.
std::string refusedBeforeDecoding(Bytes bytes) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::optional<int> serial;
    std::string refusal;
    constexpr std::size_t chunk = 1 << 16;
    // Feeds the data to libogg in pieces of 64 KiB, so an early refusal saves copying the rest. A
    // refusal ends the loops through their conditions, not by a return, so that `ogg_sync_clear`
    // is still reached.
    for (std::size_t at = 0; refusal.empty() && at < bytes.size(); at += chunk) {
        const std::size_t n = std::min(chunk, bytes.size() - at);
        std::memcpy(ogg_sync_buffer(&sync, long(n)), bytes.data() + at, n);
        ogg_sync_wrote(&sync, long(n));
        ogg_page page;
        // `ogg_sync_pageout` returns 0 when it needs more data, which leads on to the next piece.
        for (int got; refusal.empty() && (got = ogg_sync_pageout(&sync, &page)) != 0;) {
            if (got < 0) {
                continue; // bytes skipped to the next page; `page` is not set
            }
            const int pageSerial = ogg_page_serialno(&page);
            if (serial && *serial != pageSerial) {
                refusal =
                    "it holds more than one Ogg stream (chained or multiplexed); a clip is one";
            } else if (!serial && page.body_len >= 16 &&
                       std::memcmp(page.body, "\x01vorbis", 7) == 0) {
                // Reached for the first page only, as `serial` is set from then on. The
                // identification header has its channel count at byte 11 and its rate at bytes 12
                // to 15, hence the minimum of 16. A first page of another kind is left for the
                // decoder to reject.
                const Bytes header(page.body, std::size_t(page.body_len));
                refusal = checkLayout(littleEndian(header, 12, 4), page.body[11], 0);
            }
            serial = pageSerial;
        }
    }
    ogg_sync_clear(&sync);
    return refusal;
}

// The decoder reads the file's bytes from memory.
struct MemorySource {
    Bytes bytes;
    std::size_t at = 0;

    static std::size_t read(void* out, std::size_t size, std::size_t count, void* self) {
        auto& source = *static_cast<MemorySource*>(self);
        const std::size_t wanted = size * count;
        // `at` never passes the size, here or in `seek`, so the subtraction cannot wrap. At the
        // end `n` is 0, which tells the decoder that the data is over.
        const std::size_t n = std::min(wanted, source.bytes.size() - source.at);
        std::memcpy(out, source.bytes.data() + source.at, n);
        source.at += n;
        // Counts whole items, as `fread` does; the test avoids dividing by a size of 0.
        return size == 0 ? 0 : n / size;
    }
    static int seek(void* self, ogg_int64_t offset, int whence) {
        auto& source = *static_cast<MemorySource*>(self);
        const auto size = ogg_int64_t(source.bytes.size());
        const ogg_int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? ogg_int64_t(source.at)
                                                      : size;
        // Compares with the distance to either end, because computing `base + offset` first could
        // overflow. With 100 bytes and the position at 30, SEEK_CUR accepts -30 to 70; landing
        // exactly on the end is allowed.
        if (offset < -base || offset > size - base) {
            return -1;
        }
        source.at = std::size_t(base + offset);
        return 0;
    }
    static long tell(void* self) { return long(static_cast<MemorySource*>(self)->at); }
};

// An open Ogg Vorbis stream, cleared on every path (vorbisfile leaves a failed open cleared,
// and clearing twice is harmless).
class VorbisStream {
public:
    explicit VorbisStream(Bytes bytes) : source_{bytes} {
        // The close callback is null because the source does not own the bytes and has nothing to
        // release.
        const ov_callbacks callbacks{&MemorySource::read, &MemorySource::seek, nullptr,
                                     &MemorySource::tell};
        refusal_ = refusedBeforeDecoding(bytes);
        // The decoder keeps the address of `source_`, so this object must stay where it is; the
        // deleted copy operations below ensure that.
        open_ = refusal_.empty() && ov_open_callbacks(&source_, &file_, nullptr, 0, callbacks) == 0;
    }
    ~VorbisStream() { ov_clear(&file_); }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    Read<Format> format() {
        if (!refusal_.empty()) {
            return fault<Format>(refusal_);
        }
        if (!open_ || ov_streams(&file_) != 1) {
            return fault<Format>(badVorbis);
        }
        const vorbis_info* info = ov_info(&file_, 0);
        const ogg_int64_t frames = ov_pcm_total(&file_, 0);
        // `ov_pcm_total` reports errors as negative numbers, so this test must precede the cast to
        // unsigned, which would turn them into huge lengths.
        if (info == nullptr || frames <= 0) {
            return fault<Format>("it is an Ogg Vorbis file whose length cannot be read");
        }
        if (auto error = checkLayout(info->rate, info->channels, std::uint64_t(frames));
            !error.empty()) {
            return fault<Format>(error);
        }
        return {Format{int(info->rate), info->channels, std::uint64_t(frames)}, {}};
    }

    // Every sample up to the end, or a fault once the decoder reports damage or the samples
    // pass the limit (whatever the headers claimed).
    Read<Samples> decode() {
        auto format = this->format();
        if (!format.value) {
            return fault<Samples>(format.error);
        }
        Samples samples{*format.value, {}};
        // The size is bounded, because `format()` has already held frames times channels to the
        // limit.
        samples.data.reserve(std::size_t(format.value->frames) *
                             std::size_t(format.value->channels));
        std::int16_t buffer[4096];
        for (;;) {
            int link = 0;
            // Asks for little-endian, 2-byte, signed samples. The result counts bytes: 4096 of
            // them are 2048 samples, or 1024 stereo frames.
            const long bytes =
                ov_read(&file_, reinterpret_cast<char*>(buffer), sizeof buffer, 0, 2, 1, &link);
            if (bytes == 0) {
                break;
            }
            // Gaps in the data also come back as negative results and count as damage instead of
            // being skipped. A `link` other than 0 means a further stream, whose layout need not
            // match `format`.
            if (bytes < 0 || link != 0) {
                return fault<Samples>(badVorbis);
            }
            const std::size_t count = std::size_t(bytes) / sizeof buffer[0];
            if (samples.data.size() + count > limits::maxSamples) {
                return fault<Samples>(tooLong);
            }
            samples.data.insert(samples.data.end(), buffer, buffer + count);
        }
        // Taken from what was decoded, since the length read beforehand may differ.
        samples.format.frames = samples.data.size() / std::size_t(format.value->channels);
        return {std::move(samples), {}};
    }

private:
    MemorySource source_;
    // Zeroed, so that `ov_clear` finds an empty structure when a refusal kept the open from being
    // tried.
    OggVorbis_File file_{};
    std::string refusal_;
    bool open_ = false;
};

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

Read<Samples> decodeWav(Bytes data) {
    const auto wav = readWav(data);
    if (!wav.value) {
        return fault<Samples>(wav.error);
    }
    Samples samples{wav.value->format, {}};
    // `readWav` has checked that the data chunk lies inside the file and holds this many samples,
    // so the reads below stay in bounds.
    samples.data.resize(std::size_t(wav.value->format.frames) *
                        std::size_t(wav.value->format.channels));
    for (std::size_t i = 0; i < samples.data.size(); ++i) {
        // The cast restores the sign: bytes FE FF (hex) read as 0xFFFE and become -2.
        samples.data[i] =
            std::int16_t(littleEndian(data, wav.value->dataOffset + 2 * i, 2) & 0xFFFF);
    }
    return {std::move(samples), {}};
}

} // namespace

Read<Format> readFormat(Bytes bytes) {
    switch (kindOf(bytes)) {
    case Kind::Ogg:
        // The temporary stream lives until the result is built, then clears the decoder. An
        // accepted Ogg file has its pages walked to the end even here, in search of a second
        // stream, so this costs more than reading a header.
        return VorbisStream(bytes).format();
    case Kind::Wav: {
        auto wav = readWav(bytes);
        if (!wav.value) {
            return fault<Format>(wav.error);
        }
        return {wav.value->format, {}};
    }
    case Kind::Unknown:
        break;
    }
    return fault<Format>(notAudio);
}

Read<Samples> decode(Bytes bytes) {
    switch (kindOf(bytes)) {
    case Kind::Ogg:
        return VorbisStream(bytes).decode();
    case Kind::Wav:
        return decodeWav(bytes);
    case Kind::Unknown:
        break;
    }
    return fault<Samples>(notAudio);
}

Read<Format> readFormat(const std::filesystem::path& file) {
    const auto read = engine::readRegularFile(file, limits::maxFileBytes);
    if (!read) {
        return fault<Format>(read.reason);
    }
    // `read` holds the bytes while they are parsed; the returned format keeps no reference to
    // them.
    return readFormat(asBytes(read.bytes));
}

Read<Samples> decode(const std::filesystem::path& file) {
    const auto read = engine::readRegularFile(file, limits::maxFileBytes);
    if (!read) {
        return fault<Samples>(read.reason);
    }
    return decode(asBytes(read.bytes));
}

} // namespace audiofile
