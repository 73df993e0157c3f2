#pragma once

#include "platform/engine/Log.hpp"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The steps of StoredSettings::save, in the order they run.
enum class SaveStep { OpenTemp, Write, Sync, Rename, SyncFolder };

/// A persistent string-keyed store kept in one file.
///
/// Keys and values are any byte strings (UTF-8 text, newlines, '=', backslashes, empty keys and
/// values all round-trip exactly). Changes live in memory until save(); nothing is saved on
/// destruction.
///
/// File format: the header line "carcrash-settings 1", then one line per key, "key=value",
/// sorted by key, every line ending in '\n'. In keys and values '\' is written "\\", newline
/// "\n", carriage return "\r" and '=' "\=".
///
/// The file is replaced atomically: a crash during save leaves the old or the new file.
/// A file that does not read as this format, or is larger than kFileLimit bytes, is reported
/// once as a warning with its path, line and fault, moved aside to "<file>.corrupt-N" (the
/// first free N from 1, so an earlier kept copy is never overwritten), and the store starts
/// empty.
///
/// The path names a regular file, a symlink to one, or nothing yet. Anything else (a device, a
/// FIFO, a directory, a dangling symlink) is never opened for reading, renamed or replaced: it
/// is reported once as an error and the store lives in memory only. A symlink stays a link:
/// the file it leads to is read, kept aside or replaced, and its folder holds the temporary
/// file. Temporary files of a save that was cut short are removed from that folder at start:
/// "<file>.tmp-<pid>-XXXXXX" once its process no longer runs, "<file>.tmp-XXXXXX" (an older
/// version's) once older than kStaleTempAge; nothing else there is touched.
class StoredSettings {
public:
    /// Lets a test make one step of save fail as the system would: the step reports an I/O
    /// error, and a failed write leaves half the bytes in the temporary file. Called before each
    /// step; true means "fail this step".
    using SaveFault = std::function<bool(SaveStep)>;

    /// The largest settings file read, in bytes.
    static constexpr std::size_t kFileLimit = std::size_t{16} << 20;
    /// A temporary file of a save this old is left over from a save that was cut short.
    static constexpr std::chrono::minutes kStaleTempAge{10};

    /// Loads `file` now. An absent file is an empty store; an unreadable or corrupt one is
    /// logged as a warning and gives an empty store (an unreadable file is left where it is).
    /// An empty path keeps the settings in memory only (for tests): nothing is read or written.
    /// `log` must outlive the store.
    StoredSettings(std::filesystem::path file, Log& log);

    /// The settings file in the user's data folder: $XDG_DATA_HOME/carcrash/settings.txt when
    /// XDG_DATA_HOME is an absolute path, else <home>/.local/share/carcrash/settings.txt with
    /// <home> from $HOME or, when that is empty, the user's account entry (relative to the
    /// working folder when neither is known).
    static std::filesystem::path defaultPath();

    /// Why `file` cannot be a settings file ("it is a FIFO (named pipe), not a regular file"),
    /// or nothing when it is a regular file, a symlink to one, or absent.
    static std::optional<std::string> unusablePath(const std::filesystem::path& file);

    const std::filesystem::path& file() const { return file_; }

    bool hasKey(std::string_view key) const;
    /// The value under `key`, or `fallback` when there is none.
    std::string getString(std::string_view key, std::string fallback = "") const;
    void setString(std::string key, std::string value);
    /// Removes `key`; nothing happens when there is none.
    void deleteKey(std::string_view key);

    /// Writes every key to the file now: a temporary file in the same folder is written and
    /// synced, renamed over the file, and the folder is synced; the folder is created when
    /// missing. True only when all of that succeeded; otherwise logs one error line naming the
    /// failed step, and the file holds either its old or its new content. The written file is
    /// readable by its owner only.
    bool save();

    /// Sets the test seam; an empty function (the default) fails nothing.
    void setSaveFault(SaveFault fault) { fault_ = std::move(fault); }

private:
    void load();
    void removeStaleTempFiles() const;
    void keepCorruptFile(std::size_t line, std::string_view fault);
    std::string serialise() const;

    static constexpr std::size_t kTempSuffixLength = 6; // an older version's XXXXXX

    std::filesystem::path file_;
    std::filesystem::path target_; // the file itself, or the one its symlink leads to
    std::string unusable_;         // why the path is not used, or empty
    Log& log_;
    std::map<std::string, std::string, std::less<>> values_;
    SaveFault fault_;
};

} // namespace engine
