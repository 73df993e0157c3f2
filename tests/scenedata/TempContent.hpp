#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace scenedata_test {

/// A content folder in the temporary directory, removed again at the end of the test.
class TempContent {
public:
    TempContent() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        std::replace(name.begin(), name.end(), '/', '-'); // parameterised tests
        dir_ = std::filesystem::temp_directory_path() /
               ("carcrash-scenedata-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TempContent() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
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
    std::filesystem::path dir_;
};

} // namespace scenedata_test
