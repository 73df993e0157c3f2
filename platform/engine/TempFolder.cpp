/*
 * Makes a uniquely named folder with mkdtemp and deletes it with its contents when the owning
 * object goes or is assigned over; an empty path means nothing is owned.
 */
#include "platform/engine/TempFolder.hpp"

#include <stdlib.h>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

TempFolder::TempFolder(std::string_view prefix) {
    std::error_code error;
    const auto temp = std::filesystem::temp_directory_path(error);
    if (error) {
        return;
    }
    // mkdtemp fills in the X's in place, so path_ takes the name only after success.
    std::string name = (temp / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(name.data()) != nullptr) {
        path_ = std::move(name);
    }
}

TempFolder::~TempFolder() {
    remove();
}

// Emptying the source leaves one object to delete the folder.
TempFolder::TempFolder(TempFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
    if (this != &other) {
        remove();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

void TempFolder::remove() {
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        path_.clear();
    }
}

} // namespace engine
