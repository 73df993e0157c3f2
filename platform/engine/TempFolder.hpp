#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

/// A new folder of the user's own (no one else may read it) in the temporary directory, named
/// `<prefix>-XXXXXX` with a unique ending, and removed with everything in it when the object
/// goes. Its path is empty when no folder could be made. Movable, not copyable.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "carcrash");
    ~TempFolder();
    TempFolder(TempFolder&& other) noexcept;
    TempFolder& operator=(TempFolder&& other) noexcept;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// The folder; empty when none could be made.
    const std::filesystem::path& path() const { return path_; }

private:
    void remove();

    std::filesystem::path path_;
};

} // namespace engine
