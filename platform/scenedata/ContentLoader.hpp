#pragma once

#include "platform/scenedata/Content.hpp"
#include "platform/scenedata/Diagnostic.hpp"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

namespace scenedata {

class Registry;

/// The outcome of reading a content folder: the content, or (with no content) every fault
/// found in any of its files.
struct LoadResult {
    std::shared_ptr<const Content> content;
    std::vector<Diagnostic> faults; ///< sorted by file, line and column
    /// What loads but is likely a mistake, such as a scene file that the build list leaves
    /// out (nothing can load it); given with or without faults.
    std::vector<Diagnostic> warnings;
};

/// The largest content file read, in bytes; a larger one is a fault of that file.
inline constexpr std::size_t kContentFileLimit = std::size_t{64} << 20;

/// Reads and checks a whole content folder (the format is in content/README.md):
/// `build.yaml` (scene names in build order, layer names), `assets.yaml` (sprites, audio clips
/// with their lengths, materials with their colours), `templates/*.yaml` and one
/// `scenes/<name>.yaml` for each scene of the build list. A scene name only selects among the
/// files found in `scenes/`; it never becomes part of a path. Only regular files (or symlinks
/// to them) of at most kContentFileLimit bytes are read: a FIFO, device, directory or dangling
/// symlink in a file's place is a fault of that file, never opened for reading. Nothing of the
/// folder is loaded when any file has a fault; all faults are listed at once. Never throws for bad
/// files.
///
/// The process keeps what it read: a folder read again with the same registry, none of whose
/// files changed (their bytes compared by a hash, audio files by size and time) and whose
/// folders list the same files, gives back the same result, not parsed or checked again.
LoadResult loadContent(const std::filesystem::path& dir, const Registry& registry);

} // namespace scenedata
