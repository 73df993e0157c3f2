#pragma once

#include "platform/engine/TempFolder.hpp"

#include <filesystem>
#include <string>

namespace fuzzing {

/// A folder of this process in the temporary directory, `<prefix>-XXXXXX`, made on first use and
/// removed with everything in it when the fuzzer exits, so that runs leave nothing behind.
inline const std::filesystem::path& scratchFolder(const std::string& prefix) {
    static const engine::TempFolder folder(prefix);
    return folder.path();
}

} // namespace fuzzing
