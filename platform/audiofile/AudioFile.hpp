#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// Reading the game's audio files: Ogg Vorbis (decoded by stb_vorbis) and WAV (16-bit PCM).
/// The kind of a file is told by its first bytes, not by its name; only a regular file of at
/// most 64 MiB is read.
namespace audiofile {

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

/// The file's format and length, from its headers only (cheap: no decoding).
Read<Format> readFormat(const std::filesystem::path& file);
/// Decodes the whole file.
Read<Samples> decode(const std::filesystem::path& file);

} // namespace audiofile
