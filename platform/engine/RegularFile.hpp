#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// What came of reading a file whole with readRegularFile.
struct FileBytes {
    enum class Fault { None, Missing, NotRegular, TooLarge, Unreadable };

    std::string bytes; ///< the whole file when `fault` is None
    Fault fault = Fault::None;
    std::string reason; ///< why it was not read, as a user reads it ("it is a FIFO, ...")

    explicit operator bool() const { return fault == Fault::None; }
};

/// Reads the file at `path` whole when it is a regular file (or a symlink to one) of at most
/// `limit` bytes. Anything else is refused before its first byte is read: a missing file or
/// dangling symlink (Missing), a directory, FIFO, socket or device (NotRegular, never opened
/// for reading, so a FIFO cannot block and /dev/zero cannot fill memory), a file that grows
/// past `limit` (TooLarge), or an I/O error (Unreadable). Never reads more than `limit` + 1
/// bytes.
FileBytes readRegularFile(const std::filesystem::path& path, std::size_t limit);

/// Why the file at `path` cannot be read as a regular file ("it is a directory, not a regular
/// file"), or nothing when it is one or a symlink to one. `missing` is set for a path that
/// names nothing, or a dangling symlink.
std::optional<std::string> notRegularFile(const std::filesystem::path& path, bool& missing);

} // namespace engine
