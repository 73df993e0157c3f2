#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

/// Writes a 16-bit PCM WAV file with the given interleaved samples, so that a test knows every
/// sample a clip holds.
inline void writeWav(const std::filesystem::path& path, int sampleRate, int channels,
                     const std::vector<std::int16_t>& samples) {
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            bytes.push_back(char((value >> (8 * i)) & 0xFF));
        }
    };
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    bytes += "RIFF";
    put(36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(std::uint32_t(channels), 2);
    put(std::uint32_t(sampleRate), 4);
    put(std::uint32_t(sampleRate * channels * 2), 4);
    put(std::uint32_t(channels * 2), 2);
    put(16, 2);
    bytes += "data";
    put(dataBytes, 4);
    for (const std::int16_t s : samples) {
        put(std::uint16_t(s), 2);
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace testing_support
