#pragma once

#include "platform/audiofile/AudioFile.hpp"
#include "platform/engine/Assets.hpp"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace sound {

/// The decoded samples of the clips heard so far, by audio file. A file is decoded the first
/// time one of its clips plays (a bundled tune of half a minute takes a few milliseconds) and
/// kept for the life of the library, across engine restarts.
class ClipLibrary {
public:
    /// `warn` gets one line for each file that cannot be decoded.
    explicit ClipLibrary(std::function<void(const std::string&)> warn) : warn_(std::move(warn)) {}

    /// The samples of the clip's file; null for a clip without a file, or for one whose file
    /// cannot be decoded (reported once; the clip is then silent, and plays on as the engine
    /// says). Valid as long as the library.
    const audiofile::Samples* samples(const engine::AudioClip& clip);

private:
    std::function<void(const std::string&)> warn_;
    std::map<std::filesystem::path, std::optional<audiofile::Samples>> decoded_;
};

} // namespace sound
