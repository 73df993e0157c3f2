#include "platform/engine/StoredSettings.hpp"

#include "platform/engine/EscapeRules.hpp"
#include "platform/engine/RegularFile.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view header = "carcrash-settings 1";

std::string errorText(int error) {
    return std::generic_category().message(error);
}

// A key or a value stays on its line and the first '=' of a line ends its key.
constexpr std::array<NamedEscape, 4> kSettingsNamed{
    {{'\\', '\\'}, {'\n', 'n'}, {'\r', 'r'}, {'=', '='}}};
constexpr EscapeRules kSettingsEscapes{kSettingsNamed};

/// Splits one "key=value" line at its first unescaped '=' and unescapes both parts.
/// Returns what is wrong with the line, or nothing when it reads.
std::optional<std::string> parseLine(std::string_view line, std::string& key, std::string& value) {
    std::string* field = &key;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '=' && field == &key) {
            field = &value;
        } else if (c != '\\') {
            *field += c;
        } else if (++i == line.size()) {
            return "a backslash ends the line";
        } else if (const auto escaped = kSettingsEscapes.byteOf(line[i])) {
            *field += *escaped;
        } else {
            return "unknown escape at column " + std::to_string(i);
        }
    }
    if (field == &key) {
        return std::string("no '=' between key and value");
    }
    return std::nullopt;
}

struct ParseFault {
    std::size_t line;
    std::string what;
};

std::optional<ParseFault> parseSettings(std::string_view text,
                                        std::map<std::string, std::string, std::less<>>& values) {
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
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
        if (!values.emplace(std::move(key), std::move(value)).second) {
            return ParseFault{number, "the key appears a second time"};
        }
    }
    if (number == 0) {
        return ParseFault{1, "the file is empty; the header \"" + std::string(header) +
                                 "\" is missing"};
    }
    return std::nullopt;
}

/// False with errno set when writing fails.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno != EINTR) {
            return false;
        }
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    return true;
}

/// An open temporary file that is closed and removed again unless it is kept.
class TempFile {
public:
    TempFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    /// False with errno set when closing reports an error.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }
    /// The file has been renamed into place: leave it there.
    void keep() { path_.clear(); }

private:
    int fd_;
    std::string path_;
};

} // namespace

StoredSettings::StoredSettings(std::filesystem::path file, Log& log)
    : file_(std::move(file)), target_(file_), log_(log) {
    if (file_.empty()) {
        return;
    }
    if (auto why = unusablePath(file_)) {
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
    const bool dangling = missing && std::filesystem::is_symlink(file, error);
    if (!why || (missing && !dangling)) {
        return std::nullopt;
    }
    return why;
}

std::filesystem::path StoredSettings::defaultPath() {
    const std::filesystem::path relative = std::filesystem::path("carcrash") / "settings.txt";
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        return dataHome / relative;
    }
    std::filesystem::path home;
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
    if (const auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
    }
}

void StoredSettings::removeStaleTempFiles() const {
    const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
    const std::string prefix = target_.filename().string() + ".tmp-";
    const auto now = std::filesystem::file_time_type::clock::now();
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const bool temp =
            name.size() == prefix.size() + kTempSuffixLength && name.starts_with(prefix) &&
            std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
        std::error_code ignored;
        if (temp && it->is_regular_file(ignored) && !it->is_symlink(ignored) &&
            now - it->last_write_time(ignored) > kStaleTempAge) {
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

void StoredSettings::load() {
    auto file = readRegularFile(target_, kFileLimit);
    if (file.fault == FileBytes::Fault::Missing) {
        return;
    }
    if (file.fault == FileBytes::Fault::TooLarge) {
        keepCorruptFile(0, file.reason);
        return;
    }
    if (!file) {
        log_.warning(file_.string() + ": cannot read settings (" + file.reason +
                     "); starting with empty settings");
        return;
    }
    std::map<std::string, std::string, std::less<>> values;
    if (const auto fault = parseSettings(file.bytes, values)) {
        keepCorruptFile(fault->line, fault->what);
        return;
    }
    values_ = std::move(values);
}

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
    for (const auto& [key, value] : values_) {
        kSettingsEscapes.append(text, key);
        text += '=';
        kSettingsEscapes.append(text, value);
        text += '\n';
    }
    return text;
}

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
    const auto fail = [&](std::string_view what, const std::string& path, int error) {
        log_.error("Could not save settings to " + file_.string() + ": " + std::string(what) + " " +
                   path + " failed (" + errorText(error) + ")");
        return false;
    };
    // The test seam: a step it names fails as the system would, with an I/O error.
    const auto faultAt = [&](SaveStep step) {
        if (fault_ && fault_(step)) {
            errno = EIO;
            return true;
        }
        return false;
    };

    std::error_code folderError;
    std::filesystem::create_directories(folder, folderError);
    if (folderError) {
        return fail("create folder", folder.string(), folderError.value());
    }

    std::string tempPath = (folder / target_.filename()).string() + ".tmp-XXXXXX";
    const int fd = faultAt(SaveStep::OpenTemp) ? -1 : ::mkstemp(tempPath.data());
    if (fd < 0) {
        return fail("create temporary file", tempPath, errno);
    }
    TempFile temp(fd, tempPath);

    const std::string text = serialise();
    // A failing write leaves a torn temporary file behind, as a full disk would.
    const bool writeFault = faultAt(SaveStep::Write);
    const std::string_view bytes =
        writeFault ? std::string_view(text).substr(0, text.size() / 2) : std::string_view(text);
    if (!writeAll(temp.fd(), bytes) || writeFault) {
        return fail("write", temp.path(), writeFault ? EIO : errno);
    }
    if (faultAt(SaveStep::Sync) || ::fsync(temp.fd()) != 0 || !temp.close()) {
        return fail("sync", temp.path(), errno);
    }
    if (faultAt(SaveStep::Rename) || ::rename(temp.path().c_str(), target_.c_str()) != 0) {
        return fail("rename", temp.path(), errno);
    }
    temp.keep();

    // The rename itself is durable only once the folder is synced.
    const int folderFd = faultAt(SaveStep::SyncFolder)
                             ? -1
                             : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return fail("sync folder", folder.string(), errno);
    }
    const bool synced = ::fsync(folderFd) == 0;
    const int syncError = errno;
    ::close(folderFd);
    if (!synced) {
        return fail("sync folder", folder.string(), syncError);
    }
    return true;
}

} // namespace engine
