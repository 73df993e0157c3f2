#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A file written under a working name beside its target and renamed over the target once it
/// is complete, so that the target always holds its old content or the whole new one. The
/// working file is created new (never opened when something is already at its name, never
/// through a symlink) and is removed again when this is destroyed before `replaceTarget`
/// succeeded. Every operation that fails sets errno and returns false; nothing is retried.
class OutputFile {
public:
    /// Why the program must not write `target` ("it is a symlink; ..."): it exists and is not a
    /// regular file (a symlink, even to a regular file, a directory, FIFO, socket or device).
    /// Nothing when it is a regular file or absent.
    static std::optional<std::string> refusal(const std::filesystem::path& target);

    /// Opens a fresh temporary file "<target>.tmp-<pid>-XXXXXX" beside `target`; the pid says
    /// which process owns it (see `isStaleTemporary`). Check `isOpen`: when it failed (errno
    /// set), `workingPath` is the name it tried and nothing is removed. `readableByAll` gives
    /// it mode 0644 instead of the owner's 0600.
    static OutputFile temporary(std::filesystem::path target, bool readableByAll = false);
    /// Opens the working file `working` (which must not exist yet) for `target`.
    static OutputFile at(std::filesystem::path target, std::filesystem::path working);

    /// True when `name` is a temporary file name of `target` (as made by `temporary`) whose
    /// process no longer runs.
    static bool isStaleTemporary(const std::filesystem::path& target, std::string_view name);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    OutputFile(const OutputFile&) = delete;
    ~OutputFile();

    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& workingPath() const { return working_; }
    const std::filesystem::path& target() const { return target_; }

    /// Writes all of `bytes` at once to the working file (no buffer of its own: what was
    /// written survives a kill of the process).
    bool write(std::string_view bytes);
    /// Syncs and closes the working file.
    bool finish();
    /// Renames the finished working file over the target.
    bool replaceTarget();
    /// Syncs the target's folder, so that the rename is durable.
    bool syncFolder() const;
    /// Leaves the working file where it is when this is destroyed.
    void keep() { remove_ = false; }

private:
    OutputFile(std::filesystem::path target, std::filesystem::path working, int fd)
        : target_(std::move(target)), working_(std::move(working)), fd_(fd), remove_(fd >= 0) {}

    std::filesystem::path target_;
    std::filesystem::path working_;
    int fd_ = -1;
    bool remove_ = false;
};

/// Writes `bytes` as the whole new content of `target` through a temporary file (mode 0644),
/// refusing a target that `OutputFile::refusal` refuses. Nothing, or why not ("it is a symlink;
/// ...", "write x.png.tmp-12-Ab3dE9 failed (No space left on device)").
std::optional<std::string> replaceFile(const std::filesystem::path& target, std::string_view bytes);

/// "what path failed (reason)" for the errno of a failed OutputFile step.
std::string outputFailure(std::string_view what, const std::filesystem::path& path, int error);

} // namespace engine
