#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// Reading the game's audio files: Ogg Vorbis (decoded by libvorbisfile) and WAV (16-bit PCM).
/// The kind of a file is told by its first bytes, not by its name; only a regular file within
/// `limits::maxFileBytes` is read. A file past any of the limits is refused with the reason,
/// before its samples are allocated; nothing is kept of a refused file.
namespace audiofile {

/// What a clip may be; content/README states the same.
namespace limits {
inline constexpr std::size_t maxFileBytes = 64u << 20;
inline constexpr long long minSampleRate = 1000;   ///< Hz
inline constexpr long long maxSampleRate = 192000; ///< Hz
/// Samples of all channels together: 64 MiB decoded, 6 min 20 s of 44.1 kHz stereo.
inline constexpr std::uint64_t maxSamples = std::uint64_t(1) << 25;
} // namespace limits

/// The layout of an audio file's samples, read from its headers.
struct Format {
    int sampleRate = 0;       ///< frames per second
    int channels = 0;         ///< 1 (mono) or 2 (stereo)
    std::uint64_t frames = 0; ///< samples per channel: the file's exact length

    /// The length in seconds.
    double seconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0; }
};

/// A file's decoded samples: signed 16-bit, interleaved, `format.channels` to a frame.
struct Samples {
    Format format;
    std::vector<std::int16_t> data;
};

/// A value read from a file, or why it could not be read.
template <class T> struct Read {
    std::optional<T> value;
    std::string error; ///< set when `value` is empty: "it does not exist", "it is cut short", ...
};

/// The bytes of a whole audio file.
using Bytes = std::span<const unsigned char>;

/// The file's format and length, from its headers (and an Ogg file's last page): no decoding.
Read<Format> readFormat(const std::filesystem::path& file);
Read<Format> readFormat(Bytes bytes);
/// Decodes the whole file. An Ogg file holds one stream (not chained); its samples may differ
/// in number from what `readFormat` found in its headers only when the file is damaged.
Read<Samples> decode(const std::filesystem::path& file);
Read<Samples> decode(Bytes bytes);

} // namespace audiofile
