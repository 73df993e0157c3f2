/*
 * Reads a whole file into memory under a size limit, or says in a user's words why it was refused.
 * The path is checked with stat, then opened, and type and size are checked on the descriptor,
 * which keeps naming the same file whatever happens to the path. The read loop applies the limit
 * once more, since a file can grow after fstat.
 */
#include "platform/engine/RegularFile.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

std::string unreadable(int error) {
    return "it cannot be read (" + std::generic_category().message(error) + ")";
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO (named pipe)";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    return "not a plain file";
}

std::string notRegularReason(mode_t mode) {
    return "it is " + kindOf(mode) + ", not a regular file";
}

std::string sizeText(std::size_t bytes) {
    // Rounds nothing: 2097152 gives "2 MiB", while 1572864 stays "1572864 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

FileBytes refused(FileBytes::Fault fault, std::string reason) {
    FileBytes out;
    out.fault = fault;
    out.reason = std::move(reason);
    return out;
}

} // namespace

std::optional<std::string> notRegularFile(const std::filesystem::path& path, bool& missing) {
    missing = false;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // Saved first, because the lstat below may overwrite errno.
        const int error = errno;
        struct stat link {};
        missing = error == ENOENT;
        // stat follows links, so ENOENT can also mean a link whose target is absent; lstat looks
        // at the link itself. `missing` stays true for it.
        if (missing && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            return "it is a symlink to a file that does not exist";
        }
        return missing ? "it does not exist" : unreadable(error);
    }
    if (!S_ISREG(status.st_mode)) {
        return notRegularReason(status.st_mode);
    }
    return std::nullopt;
}

FileBytes readRegularFile(const std::filesystem::path& path, std::size_t limit) {
    bool missing = false;
    if (auto reason = notRegularFile(path, missing)) {
        return refused(missing ? FileBytes::Fault::Missing : FileBytes::Fault::NotRegular,
                       std::move(*reason));
    }
    // Non-blocking, so that a regular file swapped for a FIFO after the check above cannot
    // block the open; the descriptor's own status decides.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return refused(errno == ENOENT ? FileBytes::Fault::Missing : FileBytes::Fault::Unreadable,
                       unreadable(errno));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // Kept before close, which can change errno.
        const int error = errno;
        ::close(fd);
        return refused(FileBytes::Fault::Unreadable, unreadable(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return refused(FileBytes::Fault::NotRegular, notRegularReason(status.st_mode));
    }
    const std::string tooLarge = "it is larger than " + sizeText(limit);
    // The sign is tested before the cast, which would turn a negative size into a huge one.
    if (status.st_size > 0 && static_cast<std::uintmax_t>(status.st_size) > limit) {
        ::close(fd);
        return refused(FileBytes::Fault::TooLarge, tooLarge);
    }
    FileBytes out;
    out.bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        // Asks for one byte beyond the limit, to tell a file that just fits from a longer one:
        // with a limit of 100 and 100 bytes held, `room` is 1, and read returns 0 at the end or 1
        // for an excess byte. `room` never falls to 0, which would look like the end of the file.
        const std::size_t room = limit + 1 - out.bytes.size();
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, room));
        if (n == 0) {
            break;
        }
        if (n < 0) {
            // A signal arrived before any data was read; nothing is lost by trying again.
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            return refused(FileBytes::Fault::Unreadable, unreadable(error));
        }
        out.bytes.append(buffer, static_cast<std::size_t>(n));
        if (out.bytes.size() > limit) {
            ::close(fd);
            return refused(FileBytes::Fault::TooLarge, tooLarge);
        }
    }
    ::close(fd);
    return out;
}

} // namespace engine
