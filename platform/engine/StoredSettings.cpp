/*
 * Keeps string settings in a sorted map and stores them as a text file of escaped key=value lines
 * under a header. Construction checks the path, follows a link to the real file, clears leftover
 * temporary files and loads. Setting or deleting a key changes only the map; save writes the whole
 * map to a temporary file, syncs it and renames it over the old one. Messages name the path as
 * given, file_, while the work is done on target_, the resolved one.
 */
#include "platform/engine/StoredSettings.hpp"

#include "platform/engine/EscapeRules.hpp"
#include "platform/engine/OutputFile.hpp"
#include "platform/engine/RegularFile.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view header = "carcrash-settings 1";

// A key or a value stays on its line and the first '=' of a line ends its key.
constexpr std::array<NamedEscape, 4> kSettingsNamed{
    {{'\\', '\\'}, {'\n', 'n'}, {'\r', 'r'}, {'=', '='}}};
constexpr EscapeRules kSettingsEscapes{kSettingsNamed};

/// Splits one "key=value" line at its first unescaped '=' and unescapes both parts.
/// Returns what is wrong with the line, or nothing when it reads.
std::optional<std::string> parseLine(std::string_view line, std::string& key, std::string& value) {
    // Characters go to the key until the first unescaped '=' turns this pointer to the value.
    std::string* field = &key;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Only the first bare '=' splits: "a=b=c" gives key "a" and value "b=c".
        if (c == '=' && field == &key) {
            field = &value;
        } else if (c != '\\') {
            *field += c;
        } else if (++i == line.size()) {
            return "a backslash ends the line";
        } else if (const auto escaped = kSettingsEscapes.byteOf(line[i])) {
            *field += *escaped;
        } else {
            // The index has already moved past the backslash, so it equals the backslash's column
            // counted from 1: for "a\q" it reports column 2.
            return "unknown escape at column " + std::to_string(i);
        }
    }
    // A blank line ends up here too and counts as a fault.
    if (field == &key) {
        return std::string("no '=' between key and value");
    }
    return std::nullopt;
}

struct ParseFault {
    std::size_t line;
    std::string what;
};

// Fills values as it goes, so after a fault the map may hold the lines before it; callers pass a
// map they can throw away.
std::optional<ParseFault> parseSettings(std::string_view text,
                                        std::map<std::string, std::string, std::less<>>& values) {
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        // serialise ends every line with a line end, the last included. Without this check
        // "volume=10" cut to "volume=1" would pass as a good line.
        if (end == std::string_view::npos) {
            return ParseFault{number, "the line has no line end; the file is cut short"};
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (number == 1) {
            if (line != header) {
                return ParseFault{1, "the first line is not the header \"" + std::string(header) +
                                         "\""};
            }
            continue;
        }
        std::string key, value;
        if (auto what = parseLine(line, key, value)) {
            return ParseFault{number, std::move(*what)};
        }
        // emplace keeps the first value and reports false for a duplicate key.
        if (!values.emplace(std::move(key), std::move(value)).second) {
            return ParseFault{number, "the key appears a second time"};
        }
    }
    // An empty text never enters the loop, so its missing header is caught here.
    if (number == 0) {
        return ParseFault{1, "the file is empty; the header \"" + std::string(header) +
                                 "\" is missing"};
    }
    return std::nullopt;
}

} // namespace

// target_ is initialised from file_, since the parameter has been moved from by then; file_ must
// therefore be declared before target_.
StoredSettings::StoredSettings(std::filesystem::path file, Log& log)
    : file_(std::move(file)), target_(file_), log_(log) {
    // An empty path means settings in memory only, and save then succeeds without writing.
    if (file_.empty()) {
        return;
    }
    if (auto why = unusablePath(file_)) {
        // A non-empty reason also makes every later save refuse this path.
        unusable_ = std::move(*why);
        log_.error(file_.string() + ": cannot use this settings file: " + unusable_ +
                   "; the settings are kept in memory only");
        return;
    }
    // A link stays a link: the file it leads to is read and replaced.
    std::error_code error;
    if (std::filesystem::is_symlink(file_, error)) {
        target_ = std::filesystem::canonical(file_, error);
    }
    // This needs the resolved target_, because the leftovers are looked for beside the real file,
    // not beside a link to it.
    removeStaleTempFiles();
    load();
}

std::optional<std::string> StoredSettings::unusablePath(const std::filesystem::path& file) {
    if (file.empty()) {
        return "the path is empty";
    }
    bool missing = false;
    auto why = notRegularFile(file, missing);
    std::error_code error;
    // A missing file is usable, as the first save creates it. A link that leads nowhere also
    // reports missing, but is refused.
    const bool dangling = missing && std::filesystem::is_symlink(file, error);
    if (!why || (missing && !dangling)) {
        return std::nullopt;
    }
    return why;
}

std::filesystem::path StoredSettings::defaultPath() {
    const std::filesystem::path relative = std::filesystem::path("carcrash") / "settings.txt";
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, so the location does not depend on the working
    // directory.
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        return dataHome / relative;
    }
    std::filesystem::path home;
    // An empty HOME counts as unset, and the user's account entry then supplies the folder.
    if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
        home = env;
    } else if (const passwd* account = ::getpwuid(::getuid()); account != nullptr) {
        home = account->pw_dir;
    }
    return home / ".local" / "share" / relative;
}

bool StoredSettings::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string StoredSettings::getString(std::string_view key, std::string fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::move(fallback) : it->second;
}

void StoredSettings::setString(std::string key, std::string value) {
    values_.insert_or_assign(std::move(key), std::move(value));
}

void StoredSettings::deleteKey(std::string_view key) {
    // Deleting an absent key does nothing. The entry is found first and erased by iterator, as the
    // lookup takes a string_view without building a string.
    if (const auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
}

void StoredSettings::removeStaleTempFiles() const {
    // A bare file name has no parent path, so its folder is the current one.
    const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
    const std::string prefix = target_.filename().string() + ".tmp-";
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code error;
    // A folder that cannot be opened or read further ends the walk quietly; the cleanup is
    // optional.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A name without its owner's pid is from an older version of the game: only its age
        // tells that the save was cut short.
        const bool oldName =
            name.size() == prefix.size() + kTempSuffixLength && name.starts_with(prefix) &&
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
        std::error_code ignored;
        // is_regular_file follows links, so links need their own test; neither they nor folders
        // are removed, whatever their name.
        if (!it->is_regular_file(ignored) || it->is_symlink(ignored)) {
            continue;
        }
        // A temporary file in the older naming may belong to a save still running, so it goes only
        // once it is older than kStaleTempAge.
        if (OutputFile::isStaleTemporary(target_, name) ||
            (oldName && now - it->last_write_time(ignored) > kStaleTempAge)) {
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

void StoredSettings::load() {
    auto file = readRegularFile(target_, kFileLimit);
    // No file yet is the normal first start and needs no message.
    if (file.fault == FileBytes::Fault::Missing) {
        return;
    }
    if (file.fault == FileBytes::Fault::TooLarge) {
        keepCorruptFile(0, file.reason);
        return;
    }
    // Other read failures say nothing about the contents, so the file is left in place and not set
    // aside as corrupt.
    if (!file) {
        log_.warning(file_.string() + ": cannot read settings (" + file.reason +
                     "); starting with empty settings");
        return;
    }
    // Parsing into a separate map keeps values_ free of the half-read contents of a corrupt file.
    std::map<std::string, std::string, std::less<>> values;
    if (const auto fault = parseSettings(file.bytes, values)) {
        keepCorruptFile(fault->line, fault->what);
        return;
    }
    values_ = std::move(values);
}

// Moves the bad file out of the way, so that the next save does not overwrite what may still be
// recovered by hand.
void StoredSettings::keepCorruptFile(std::size_t line, std::string_view fault) {
    std::string message = file_.string();
    if (line > 0) {
        message += ':';
        message += std::to_string(line);
    }
    message += ": corrupt settings file: ";
    message += fault;
    std::filesystem::path kept;
    std::error_code error;
    // Counts up to the first free name, since a rename would replace an earlier kept file: with
    // ".corrupt-1" present, ".corrupt-2" is used. symlink_status does not follow links, so a
    // dangling link also counts as taken.
    for (int n = 1;; ++n) {
        kept = target_;
        kept += ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(std::filesystem::symlink_status(kept, error))) {
            break;
        }
    }
    std::filesystem::rename(target_, kept, error);
    if (error) {
        message += "; could not keep it aside as " + kept.string() + " (" + error.message() + ")";
    } else {
        message += "; kept it as " + kept.string();
    }
    log_.warning(message + "; starting with empty settings");
}

std::string StoredSettings::serialise() const {
    std::string text(header);
    text += '\n';
    // The map is sorted by key, so equal settings give equal text. Escaping keeps a '=' or line
    // end inside a key or value from being read as a separator.
    for (const auto& [key, value] : values_) {
        kSettingsEscapes.append(text, key);
        text += '=';
        kSettingsEscapes.append(text, value);
        text += '\n';
    }
    return text;
}

// Each failure is logged and returns false. Until the rename the old file keeps its contents; if
// only the folder sync fails, the new file is already in place although the result is false.
bool StoredSettings::save() {
    if (file_.empty()) {
        return true; // kept in memory only
    }
    // Never replace what is not a settings file, even one swapped in since the start.
    if (auto why = unusable_.empty() ? unusablePath(target_) : unusable_) {
        log_.error("Could not save settings to " + file_.string() + ": " + *why);
        return false;
    }
    const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
    // The error number comes in as an argument, so errno is read before the logging can change it.
    const auto fail = [&](std::string_view what, const std::filesystem::path& path, int error) {
        log_.error("Could not save settings to " + file_.string() + ": " +
                   outputFailure(what, path, error));
        return false;
    };
    // The test seam: a step it names fails as the system would, with an I/O error.
    const auto faultAt = [&](SaveStep step) {
        // Setting errno lets a named step take the same reporting path as a real failure. For
        // sync, rename and folder sync, the || then skips the real call.
        if (fault_ && fault_(step)) {
            errno = EIO;
            return true;
        }
        return false;
    };

    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);
    // create_directories also returns false when the folder already exists, so only the error code
    // tells of a failure.
    if (folderError) {
        return fail("create folder", folder, folderError.value());
    }

    OutputFile temp = OutputFile::temporary(target_);
    if (faultAt(SaveStep::OpenTemp) || !temp.isOpen()) {
        return fail("create temporary file", temp.workingPath(), errno);
    }

    const std::string text = serialise();
    // A failing write leaves a torn temporary file behind, as a full disk would.
    const bool writeFault = faultAt(SaveStep::Write);
    const std::string_view bytes =
        writeFault ? std::string_view(text).substr(0, text.size() / 2) : std::string_view(text);
    // The write runs first even for a test fault, so that half the text really reaches the file.
    // EIO is then passed explicitly, because a write that succeeded need not leave errno as it
    // was.
    if (!temp.write(bytes) || writeFault) {
        return fail("write", temp.workingPath(), writeFault ? EIO : errno);
    }
    // The data must be synced before the rename; otherwise a crash could leave the settings name
    // on a file whose contents never reached the disk.
    if (faultAt(SaveStep::Sync) || !temp.finish()) {
        return fail("sync", temp.workingPath(), errno);
    }
    if (faultAt(SaveStep::Rename) || !temp.replaceTarget()) {
        return fail("rename", temp.workingPath(), errno);
    }
    // The rename itself is durable only once the folder is synced.
    if (faultAt(SaveStep::SyncFolder) || !temp.syncFolder()) {
        return fail("sync folder", folder, errno);
    }
    return true;
}

} // namespace engine
