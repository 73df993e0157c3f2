/*
 * Answers sample requests from a map keyed by file path, which is filled by decoding on a path's
 * first request.
 */
#include "platform/sound/ClipLibrary.hpp"

namespace sound {

const audiofile::Samples* ClipLibrary::samples(const engine::AudioClip& clip) {
    if (clip.file.empty()) {
        return nullptr;
    }
    auto it = decoded_.find(clip.file);
    if (it == decoded_.end()) {
        auto read = audiofile::decode(clip.file);
        if (!read.value) {
            warn_("clip '" + clip.name + "' is silent: " + clip.file.string() + ": " + read.error);
        }
        // A failed decode is stored as an empty optional, so later requests neither retry nor
        // warn.
        it = decoded_.emplace(clip.file, std::move(read.value)).first;
    }
    return it->second ? &*it->second : nullptr;
}

} // namespace sound
