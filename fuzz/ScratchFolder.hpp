#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzzing {

/// A folder of this process in the temporary directory, `<prefix>-<pid>`, made on first use and
/// removed with everything in it when the fuzzer exits, so that runs leave nothing behind.
inline const std::filesystem::path& scratchFolder(const std::string& prefix) {
    struct Folder {
        std::filesystem::path path;
        explicit Folder(const std::string& name)
            : path(std::filesystem::temp_directory_path() /
                   (name + "-" + std::to_string(::getpid()))) {
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
    };
    static const Folder folder(prefix);
    return folder.path;
}

} // namespace fuzzing
