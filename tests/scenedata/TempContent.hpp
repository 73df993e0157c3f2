#pragma once

#include "platform/engine/TempFolder.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace scenedata_test {

/// A content folder in the temporary directory, removed again at the end of the test.
class TempContent {
public:
    TempContent() = default;
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    /// The path of a file of the folder, as faults name it.
    std::string file(const std::string& relative) const { return (dir_ / relative).string(); }

    /// Writes (or replaces) one file of the folder.
    void write(const std::string& relative, const std::string& text) const {
        const auto path = dir_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void remove(const std::string& relative) const { std::filesystem::remove(dir_ / relative); }

private:
    engine::TempFolder folder_{"carcrash-scenedata"};
    const std::filesystem::path& dir_ = folder_.path();
};

} // namespace scenedata_test
