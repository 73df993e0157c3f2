#pragma once

#include <cstdlib>
#include <filesystem>

namespace testing_support {

/// The game's content folder: the one ctest names in CARCRASH_CONTENT, or ./content when a test
/// program is run by hand from the source folder.
inline std::filesystem::path bundledContent() {
    const char* content = std::getenv("CARCRASH_CONTENT");
    return content != nullptr ? content : "content";
}

} // namespace testing_support
