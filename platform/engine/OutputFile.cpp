/*
 * Replaces files by writing a working file in the target's folder and renaming it over the target.
 * The order is create, write, finish, then replaceTarget; syncFolder can follow to make the rename
 * itself durable. The object owns the descriptor and, until the rename succeeds or keep is called,
 * the working file, and its destructor cleans up both. Failures are reported through errno, which
 * a caller has to read before another call can change it. replaceFile runs the steps up to the
 * rename and turns a failure into text.
 */
#include "platform/engine/OutputFile.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

std::filesystem::path folderOf(const std::filesystem::path& file) {
    // A bare name such as "a.txt" has no parent path, and an empty path could not be opened as a
    // folder.
    return file.has_parent_path() ? file.parent_path() : ".";
}

std::string temporaryPrefix(const std::filesystem::path& target) {
    return target.filename().string() + ".tmp-";
}

constexpr std::size_t kRandomLength = 6; // mkstemp's XXXXXX

} // namespace

std::optional<std::string> OutputFile::refusal(const std::filesystem::path& target) {
    struct stat status {};
    // lstat looks at the link itself; stat would follow it and report the file behind it.
    if (::lstat(target.c_str(), &status) != 0) {
        return errno == ENOENT
                   ? std::nullopt
                   : std::optional<std::string>("it cannot be looked at (" +
                                                std::generic_category().message(errno) + ")");
    }
    const mode_t mode = status.st_mode;
    if (S_ISREG(mode)) {
        return std::nullopt;
    }
    const char* kind = S_ISLNK(mode)    ? "a symlink"
                       : S_ISDIR(mode)  ? "a directory"
                       : S_ISFIFO(mode) ? "a FIFO (named pipe)"
                       : S_ISSOCK(mode) ? "a socket"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                                        : "not a plain file";
    return std::string("it is ") + kind + "; a file is written only where a regular file or " +
           "nothing is";
}

OutputFile OutputFile::temporary(std::filesystem::path target, bool readableByAll) {
    // The working file shares the target's folder because rename cannot move a file between file
    // systems.
    std::string name = (folderOf(target) / temporaryPrefix(target)).string() +
                       std::to_string(::getpid()) + "-" + std::string(kRandomLength, 'X');
    // mkostemp overwrites the X characters in place, so name holds the real file name afterwards.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    // mkostemp creates the file with mode 0600, and fchmod, unlike the mode given to open, is not
    // narrowed by the umask.
    if (fd >= 0 && readableByAll) {
        ::fchmod(fd, 0644);
    }
    return OutputFile(std::move(target), std::move(name), fd);
}

OutputFile OutputFile::at(std::filesystem::path target, std::filesystem::path working) {
    // O_EXCL makes the open fail when anything, even a dangling symlink, already has the working
    // name.
    const int fd =
        ::open(working.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    return OutputFile(std::move(target), std::move(working), fd);
}

// For the target "a.txt", the name "a.txt.tmp-812-Ab3dE9" leaves "812-Ab3dE9" after the prefix:
// the dash is at 3, six characters follow it, and 812 is the process to ask about.
bool OutputFile::isStaleTemporary(const std::filesystem::path& target, std::string_view name) {
    const std::string prefix = temporaryPrefix(target);
    if (!name.starts_with(prefix)) {
        return false;
    }
    name.remove_prefix(prefix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || name.size() - dash - 1 != kRandomLength ||
        !std::all_of(name.begin() + dash + 1, name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
        return false;
    }
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    // The number must fill everything before the dash. Zero and negative ids mean process groups
    // to kill, so they must not reach it.
    if (error != std::errc() || end != name.data() + dash || pid <= 0) {
        return false;
    }
    // Signal 0 only tests whether the process exists. Failing with EPERM means that it does, so
    // ESRCH alone counts as stale; a pid since reused by another process also counts as running.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The moved-from object keeps neither descriptor nor duty to remove, so its destructor cannot
// close or delete what the new one owns.
OutputFile::OutputFile(OutputFile&& other) noexcept
    : target_(std::move(other.target_)), working_(std::move(other.working_)),
      fd_(std::exchange(other.fd_, -1)), remove_(std::exchange(other.remove_, false)) {}

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (remove_ && !working_.empty()) {
        ::unlink(working_.c_str());
    }
}

bool OutputFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take only part of the bytes, so the loop goes on with the rest; a call
        // interrupted by a signal is repeated.
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno != EINTR) {
            return false;
        }
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    return true;
}

bool OutputFile::finish() {
    if (::fsync(fd_) != 0) {
        return false;
    }
    // The descriptor is given up before close reports its result, so the destructor does not close
    // the same number again. After a failed fsync it stays open for the destructor.
    return ::close(std::exchange(fd_, -1)) == 0;
}

bool OutputFile::replaceTarget() {
    if (::rename(working_.c_str(), target_.c_str()) != 0) {
        return false;
    }
    remove_ = false;
    return true;
}

bool OutputFile::syncFolder() const {
    const int fd = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    // close may change errno, and the caller needs the one from fsync.
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

std::optional<std::string> replaceFile(const std::filesystem::path& target,
                                       std::string_view bytes) {
    if (auto why = OutputFile::refusal(target)) {
        return why;
    }
    OutputFile file = OutputFile::temporary(target, true);
    if (!file.isOpen()) {
        return outputFailure("create temporary file", file.workingPath(), errno);
    }
    if (!file.write(bytes)) {
        return outputFailure("write", file.workingPath(), errno);
    }
    // Contents are synced before the rename, so that the target's name does not come to point at
    // data not yet on disk.
    if (!file.finish()) {
        return outputFailure("sync", file.workingPath(), errno);
    }
    if (!file.replaceTarget()) {
        return outputFailure("rename", file.workingPath(), errno);
    }
    return std::nullopt;
}

std::string outputFailure(std::string_view what, const std::filesystem::path& path, int error) {
    return std::string(what) + " " + path.string() + " failed (" +
           std::generic_category().message(error) + ")";
}

} // namespace engine
