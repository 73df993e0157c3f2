/*
 * Tries to read the sprites' pictures and the clips' files and keeps only the failures; what was
 * decoded is thrown away. A bad file does not stop the check, so one run gathers the faults of
 * both kinds, sprites first.
 */
#include "app/session/MediaCheck.hpp"

#include "platform/audiofile/AudioFile.hpp"
#include "platform/engine/RegularFile.hpp"
#include "platform/picturefile/PngFile.hpp"

namespace app {

MediaCheck MediaCheck::of(const scenedata::Content& content, const std::filesystem::path& dir) {
    MediaCheck check;
    // A sprite without a picture file is the loader's warning; one that is there must read.
    for (const std::string& sprite : content.sprites) {
        const auto file = picturefile::spriteFile(dir / "pictures", sprite);
        bool missing = false;
        if (!file || engine::notRegularFile(*file, missing)) {
            continue;
        }
        std::string error;
        if (!picturefile::read(*file, error)) {
            check.faults.push_back({file->string(), 0, 0, "sprite '" + sprite + "': " + error});
        }
    }
    for (const auto& [name, clip] : content.clips) {
        // A clip without a file has nothing to decode and is no fault.
        if (clip.file.empty()) {
            continue;
        }
        if (const auto decoded = audiofile::decode(clip.file); !decoded.value) {
            check.faults.push_back(
                {clip.file.string(), 0, 0, "clip '" + name + "': " + decoded.error});
        }
    }
    return check;
}

} // namespace app
