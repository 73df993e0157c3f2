/*
 * Checks a settings store that keeps keys and values in memory and writes them to a text file when
 * save is called. The tests judge it from outside: by the files it leaves, by the lines it logs
 * and by a second store opened on the same path, which sees just what is on disk. They cover the
 * file format, saves that fail part way, damaged files, the default path, special files and links,
 * and leftover temporary files. When a path is unusable or a save fails, the log says so and the
 * values in memory stay usable.
 */
#include "platform/engine/StoredSettings.hpp"
#include "platform/engine/TempFolder.hpp"
#include "support/LogCapture.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::SaveStep;
using engine::StoredSettings;
using testing::HasSubstr;
using testing_support::LogCapture;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
    // file closed before the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> fileNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order, so the names are sorted to be comparable with
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

/// Each test gets its own empty folder, removed afterwards.
class SettingsFolder {
protected:
    // The order of these members matters: folder_ refers into temp_, and file_ is built from
    // folder_. As the first member, temp_ is also destroyed last.
    engine::TempFolder temp_{"carcrash-settings"};
    const fs::path& folder_ = temp_.path();
    fs::path file_ = folder_ / "settings.txt";
    Log log_;
};

// SettingsFolder does not derive from testing::Test, so it can be combined with Test here and with
// TestWithParam further down without bringing in a second Test base.
class StoredSettingsTest : public SettingsFolder, public testing::Test {};

TEST_F(StoredSettingsTest, AbsentFileIsAnEmptyStoreAndChangesWaitForSave) {
    LogCapture capture(log_);
    StoredSettings settings(file_, log_);
    // A missing file is what a first start finds, so it must not be logged as a problem.
    EXPECT_TRUE(capture.entries().empty());
    EXPECT_FALSE(settings.hasKey("SecilenRenk"));
    EXPECT_EQ(settings.getString("SecilenRenk", "#fff"), "#fff");

    settings.setString("SecilenRenk", "#f00");
    settings.setString("other", "1");
    EXPECT_TRUE(settings.hasKey("SecilenRenk"));
    EXPECT_EQ(settings.getString("SecilenRenk", "#fff"), "#f00");
    EXPECT_FALSE(fs::exists(file_));

    ASSERT_TRUE(settings.save());
    settings.deleteKey("other");
    settings.deleteKey("never there");
    EXPECT_FALSE(settings.hasKey("other"));
    // The second store reads the file, where the key still stands: so far the deletion has
    // happened in memory only.
    EXPECT_TRUE(StoredSettings(file_, log_).hasKey("other"));

    ASSERT_TRUE(settings.save());
    const StoredSettings reloaded(file_, log_);
    EXPECT_FALSE(reloaded.hasKey("other"));
    EXPECT_EQ(reloaded.getString("SecilenRenk"), "#f00");
    EXPECT_TRUE(capture.entries().empty());
}

TEST_F(StoredSettingsTest, TrickyStringsRoundTripExactly) {
    // Many of these strings hold characters that mean something in the file: the equals sign that
    // splits key and value, the line breaks that end an entry and the backslash that escapes them.
    // The pair with null characters gives explicit lengths, since a string built from the bare
    // literal would stop at the null.
    const std::pair<std::string, std::string> cases[] = {
        {"SecilenRenk", "#f00"},
        {"", "empty key"},
        {"empty value", ""},
        {"a=b", "c=d=e"},
        {"=", "=="},
        {"line\nbreak", "two\nlines\n"},
        {"\r\n", "carriage\rreturn\r\n"},
        {"back\\slash", "\\n is not a newline"},
        {"trailing backslash\\", "\\"},
        {"escaped \\= and \\\\", "\\\\=\\"},
        {"quotes \"'", "\"double\" and 'single'"},
        {"Türkçe ğüşıöç", "Renk kodu alındı: 🚗 ✓"},
        {"  spaced  ", "  leading and trailing  "},
        {"tab\t", "\t\v\f"},
        {std::string("nul\0byte", 8), std::string("\0", 1)},
        {"carcrash-settings 1", "carcrash-settings 1\n"},
        {"#comment?", "[section]"},
    };
    LogCapture capture(log_);
    {
        StoredSettings settings(file_, log_);
        for (const auto& [key, value] : cases) {
            settings.setString(key, value);
        }
        ASSERT_TRUE(settings.save());
    }
    // The store that saved is gone by now, so the values below can come from the file alone.
    const StoredSettings reloaded(file_, log_);
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(testing::PrintToString(key));
        EXPECT_TRUE(reloaded.hasKey(key));
        EXPECT_EQ(reloaded.getString(key, "<missing>"), value);
    }
    EXPECT_TRUE(capture.entries().empty());
}

// The file format is kept on players' devices: files written by earlier versions load, and a
// save writes the same bytes again.
TEST_F(StoredSettingsTest, TheStoredFormatReadsAndWritesByteForByte) {
    // The first equals sign without a backslash splits a line, so a\=b=c\=d\=e is the key a=b with
    // the value c=d=e. Backslashes, equals signs, line feeds and carriage returns are escaped;
    // tabs, quotes and non-ASCII bytes stand as they are.
    const std::string stored = "carcrash-settings 1\n"
                               "a\\=b=c\\=d\\=e\n"
                               "back\\\\slash=\\\\n\n"
                               "lines=one\\ntwo\\r\\n\n"
                               "tab\t=\"quoted\" \xC3\xA7\n";
    writeFile(file_, stored);
    LogCapture capture(log_);
    StoredSettings settings(file_, log_);
    EXPECT_EQ(settings.getString("a=b"), "c=d=e");
    EXPECT_EQ(settings.getString("back\\slash"), "\\n");
    EXPECT_EQ(settings.getString("lines"), "one\ntwo\r\n");
    EXPECT_EQ(settings.getString("tab\t"), "\"quoted\" \xC3\xA7");
    ASSERT_TRUE(settings.save());
    // Reading back would not notice a changed but still readable way of escaping; comparing the
    // bytes does.
    EXPECT_EQ(readFile(file_), stored);
    EXPECT_TRUE(capture.entries().empty());
}

TEST_F(StoredSettingsTest, SaveCreatesMissingFolders) {
    // Neither of the two folders between folder_ and the file exists yet, so save has to create
    // both.
    const fs::path nested = folder_ / "data" / "carcrash" / "settings.txt";
    StoredSettings settings(nested, log_);
    settings.setString("key", "value");
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(StoredSettings(nested, log_).getString("key"), "value");
}

TEST_F(StoredSettingsTest, UnwritableLocationFailsWithAnErrorLine) {
    writeFile(folder_ / "plain-file", "not a folder");
    const fs::path locations[] = {
        folder_ / "plain-file" / "settings.txt", // a file where the folder should be
        folder_ / "sub",                         // a folder where the file should be
    };
    fs::create_directory(folder_ / "sub");
    for (const auto& location : locations) {
        SCOPED_TRACE(location.string());
        LogCapture capture(log_);
        StoredSettings settings(location, log_);
        settings.setString("key", "value");
        EXPECT_FALSE(settings.save());
        // Refused once at the start, and again by the save that cannot happen.
        const auto errors = capture.messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_THAT(errors[0], HasSubstr(location.string() + ": cannot use this settings file"));
        EXPECT_THAT(errors[1], HasSubstr("Could not save settings to " + location.string()));
    }
    // The failed saves may leave no temporary file, neither beside the target nor inside the
    // folder that stands in its place.
    EXPECT_EQ(fileNames(folder_), (std::vector<std::string>{"plain-file", "sub"}));
    EXPECT_TRUE(fs::is_empty(folder_ / "sub"));
}

// Each step of a save fails in turn; the file must then read back cleanly as the old or the
// new content, never as a mix or a torn file.
struct Fault {
    SaveStep step;
    std::string words; // how the error line names the step
    // True for a step that comes after the rename: the new file is then already in place although
    // save reports failure.
    bool newContentStays;
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter in its
// output instead of raw bytes.
void PrintTo(const Fault& fault, std::ostream* os) {
    *os << "'" << fault.words << "' fails, " << (fault.newContentStays ? "new" : "old")
        << " content stays";
}

/// "sync folder" -> "SyncFolder".
std::string testName(const Fault& fault) {
    std::string name;
    bool wordStart = true;
    for (const char c : fault.words) {
        if (c == ' ') {
            wordStart = true;
        } else {
            // toupper is undefined for negative values other than EOF, which a plain char may
            // hold, hence the cast. The spaces are dropped because GoogleTest does not accept them
            // in test names.
            name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            wordStart = false;
        }
    }
    return name;
}

class StoredSettingsFault : public SettingsFolder, public testing::TestWithParam<Fault> {};

TEST_P(StoredSettingsFault, LeavesTheOldOrTheNewFileNeverATornOne) {
    const Fault& fault = GetParam();
    const std::string longValue(5000, 'x');
    StoredSettings settings(file_, log_);
    settings.setString("car", "old");
    settings.setString("colour", "#f00");
    ASSERT_TRUE(settings.save());
    const std::string oldFile = readFile(file_);

    // One key is deleted, one changed and one added, so a mix of old and new content would show in
    // the checks below. The 5000-character value also makes the new file far longer than the old
    // one.
    settings.deleteKey("car");
    settings.setString("colour", "#00ff00");
    settings.setString("long", longValue);
    // The hook is given the step of the save and makes it fail by returning true, here for the
    // step under test.
    settings.setSaveFault([&](SaveStep step) { return step == fault.step; });
    {
        LogCapture capture(log_);
        EXPECT_FALSE(settings.save());
        const auto errors = capture.messages(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr("Could not save settings to " + file_.string() + ": " +
                                         fault.words + " "));
    }
    EXPECT_EQ(fileNames(folder_), std::vector<std::string>{"settings.txt"})
        << "no temporary file is left behind";

    LogCapture capture(log_);
    const StoredSettings reloaded(file_, log_);
    EXPECT_TRUE(capture.entries().empty());
    // The folder sync is the one step whose failure keeps the new content. The other four fail
    // before the rename has taken effect, so the old file must be unchanged to the byte.
    if (fault.newContentStays) {
        EXPECT_FALSE(reloaded.hasKey("car"));
        EXPECT_EQ(reloaded.getString("colour"), "#00ff00");
        EXPECT_EQ(reloaded.getString("long"), longValue);
    } else {
        EXPECT_EQ(readFile(file_), oldFile);
        EXPECT_EQ(reloaded.getString("car"), "old");
        EXPECT_EQ(reloaded.getString("colour"), "#f00");
        EXPECT_FALSE(reloaded.hasKey("long"));
    }

    // With the fault removed the same store saves again, which shows that the failed save did not
    // lose the pending changes.
    settings.setSaveFault({});
    EXPECT_TRUE(settings.save());
    EXPECT_EQ(StoredSettings(file_, log_).getString("long"), longValue);
}

INSTANTIATE_TEST_SUITE_P(EachStep, StoredSettingsFault,
                         testing::Values(Fault{SaveStep::OpenTemp, "create temporary file", false},
                                         Fault{SaveStep::Write, "write", false},
                                         Fault{SaveStep::Sync, "sync", false},
                                         Fault{SaveStep::Rename, "rename", false},
                                         Fault{SaveStep::SyncFolder, "sync folder", true}),
                         [](const auto& info) { return testName(info.param); });

struct Corrupt {
    std::string name;
    std::string contents;
    int line;
    std::string what;
};

void PrintTo(const Corrupt& corrupt, std::ostream* os) {
    *os << corrupt.name << " (line " << corrupt.line << ": " << corrupt.what << ")";
}

class StoredSettingsCorrupt : public SettingsFolder, public testing::TestWithParam<Corrupt> {};

TEST_P(StoredSettingsCorrupt, IsReportedOnceKeptAsideAndReplacedByAFreshFile) {
    const Corrupt& corrupt = GetParam();
    writeFile(file_, corrupt.contents);
    const fs::path kept = folder_ / "settings.txt.corrupt-1";
    {
        LogCapture capture(log_);
        StoredSettings settings(file_, log_);
        ASSERT_EQ(capture.entries().size(), 1u);
        EXPECT_EQ(capture.entries()[0].level, LogLevel::Warning);
        const std::string& message = capture.entries()[0].message;
        EXPECT_THAT(message, HasSubstr(file_.string() + ":" + std::to_string(corrupt.line) + ": "));
        EXPECT_THAT(message, HasSubstr(corrupt.what));
        EXPECT_THAT(message, HasSubstr("kept it as " + kept.string()));
        EXPECT_FALSE(settings.hasKey("key"));
        // One bad line discards the whole file: in UnknownEscape, for instance, good=1 is well
        // formed and comes first, yet it is not kept.
        EXPECT_FALSE(settings.hasKey("good"));
        EXPECT_EQ(readFile(kept), corrupt.contents);
        // The damaged file was moved, not copied, so the next save creates a new file and leaves
        // the kept one as it was.
        EXPECT_FALSE(fs::exists(file_));

        // Starting again before anything is saved finds no file and says nothing more.
        EXPECT_FALSE(StoredSettings(file_, log_).hasKey("key"));
        EXPECT_EQ(capture.entries().size(), 1u);

        settings.setString("key", "fresh");
        ASSERT_TRUE(settings.save());
    }
    EXPECT_EQ(readFile(kept), corrupt.contents);
    LogCapture capture(log_);
    EXPECT_EQ(StoredSettings(file_, log_).getString("key"), "fresh");
    EXPECT_TRUE(capture.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoredSettingsCorrupt,
    testing::Values(
        Corrupt{"Empty", "", 1, "the file is empty"},
        Corrupt{"NoHeader", "key=value\n", 1, "not the header \"carcrash-settings 1\""},
        Corrupt{"OtherVersion", "carcrash-settings 2\nkey=value\n", 1, "not the header"},
        Corrupt{"WindowsLineEnds", "carcrash-settings 1\r\nkey=value\r\n", 1, "not the header"},
        Corrupt{"UnknownEscape", "carcrash-settings 1\ngood=1\nkey=a\\tb\n", 3,
                "unknown escape at column 6"},
        Corrupt{"BackslashEndsLine", "carcrash-settings 1\nkey=value\\\n", 2,
                "a backslash ends the line"},
        Corrupt{"NoEquals", "carcrash-settings 1\ngood=1\nkey value\n", 3, "no '='"},
        Corrupt{"BlankLine", "carcrash-settings 1\n\nkey=value\n", 2, "no '='"},
        Corrupt{"CutShort", "carcrash-settings 1\ngood=1\nkey=val", 3, "cut short"},
        Corrupt{"DuplicateKey", "carcrash-settings 1\nkey=1\ngood=2\nkey=3\n", 4,
                "appears a second time"}),
    [](const auto& info) { return info.param.name; });

TEST_F(StoredSettingsTest, CorruptFileIsKeptUnderTheNextFreeNumber) {
    writeFile(folder_ / "settings.txt.corrupt-1", "earlier 1");
    writeFile(folder_ / "settings.txt.corrupt-2", "earlier 2");
    // Without a valid header the file counts as corrupt. Numbers 1 and 2 are taken, so it becomes
    // number 3 and the earlier two keep their contents.
    writeFile(file_, "garbage\n");
    LogCapture capture(log_);
    StoredSettings settings(file_, log_);
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_THAT(capture.entries()[0].message,
                HasSubstr("kept it as " + (folder_ / "settings.txt.corrupt-3").string()));
    EXPECT_EQ(readFile(folder_ / "settings.txt.corrupt-1"), "earlier 1");
    EXPECT_EQ(readFile(folder_ / "settings.txt.corrupt-2"), "earlier 2");
    EXPECT_EQ(readFile(folder_ / "settings.txt.corrupt-3"), "garbage\n");
}

// XDG_DATA_HOME and HOME are restored after each case.
class StoredSettingsDefaultPath : public testing::Test {
protected:
    StoredSettingsDefaultPath() {
        for (auto& [name, value] : saved_) {
            if (const char* current = std::getenv(name)) {
                // An unset variable leaves the optional empty, which keeps it apart from one that
                // is set to an empty string.
                value = current;
            }
        }
    }
    ~StoredSettingsDefaultPath() override {
        // The destructor also runs after a failed check, so the environment is put back for the
        // tests that follow in this process.
        for (const auto& [name, value] : saved_) {
            set(name, value ? value->c_str() : nullptr);
        }
    }
    static void set(const char* name, const char* value) {
        // A null value removes the variable. The final argument of 1 makes setenv replace a value
        // that is already there.
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    std::pair<const char*, std::optional<std::string>> saved_[2] = {{"XDG_DATA_HOME", {}},
                                                                    {"HOME", {}}};
};

TEST_F(StoredSettingsDefaultPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* dataHome; // null: unset
        const char* home;
        fs::path expected;
    };
    // An absolute data home is used as it stands; an unset, empty or relative one gives way to
    // .local/share under the home folder.
    const Case cases[] = {
        {"/data", "/home/u", "/data/carcrash/settings.txt"},
        {nullptr, "/home/u", "/home/u/.local/share/carcrash/settings.txt"},
        {"", "/home/u", "/home/u/.local/share/carcrash/settings.txt"},
        {"relative/data", "/home/u", "/home/u/.local/share/carcrash/settings.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
        set("XDG_DATA_HOME", c.dataHome);
        set("HOME", c.home);
        EXPECT_EQ(StoredSettings::defaultPath(), c.expected);
    }
}

// What is not a regular file is never read, renamed or replaced: a FIFO would block the
// start, /dev/zero would fill memory, and renaming a device aside would break the system.
TEST_F(StoredSettingsTest, APathThatIsNotARegularFileIsRefusedAndLeftAlone) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's node file system makes no FIFOs";
#endif
    ASSERT_EQ(::mkfifo((folder_ / "fifo").c_str(), 0600), 0);
    fs::create_directory(folder_ / "folder");
    fs::create_symlink("/dev/zero", folder_ / "zero");
    fs::create_symlink("/dev/null", folder_ / "null");
    fs::create_symlink("nowhere.txt", folder_ / "dangling");
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"fifo", "it is a FIFO (named pipe), not a regular file"},
        {"folder", "it is a directory, not a regular file"},
        {"zero", "it is a character device, not a regular file"},
        {"null", "it is a character device, not a regular file"},
        {"dangling", "it is a symlink to a file that does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder_ / c.name;
        // unusablePath gives the bare reason, and the constructor and save put the same words into
        // their own error lines.
        EXPECT_EQ(StoredSettings::unusablePath(path), c.reason);
        LogCapture capture(log_);
        StoredSettings settings(path, log_);
        ASSERT_EQ(capture.messages(LogLevel::Error).size(), 1u);
        EXPECT_EQ(capture.messages(LogLevel::Error)[0],
                  path.string() + ": cannot use this settings file: " + c.reason +
                      "; the settings are kept in memory only");
        settings.setString("key", "value");
        EXPECT_FALSE(settings.save());
        EXPECT_THAT(capture.messages(LogLevel::Error).back(),
                    HasSubstr("Could not save settings to " + path.string() + ": " + c.reason));
        EXPECT_EQ(settings.getString("key"), "value");
    }
    EXPECT_TRUE(fs::is_fifo(folder_ / "fifo"));
    // read_symlink looks at the link itself and does not follow it, so these checks would notice a
    // link that had been replaced.
    EXPECT_EQ(fs::read_symlink(folder_ / "zero"), "/dev/zero");
    EXPECT_EQ(fs::read_symlink(folder_ / "null"), "/dev/null");
    EXPECT_EQ(fs::read_symlink(folder_ / "dangling"), "nowhere.txt");
    EXPECT_EQ(fileNames(folder_),
              (std::vector<std::string>{"dangling", "fifo", "folder", "null", "zero"}));
    EXPECT_TRUE(fs::is_empty(folder_ / "folder"));
}

TEST_F(StoredSettingsTest, ASymlinkedFileKeepsItsLinkAndTheFileItLeadsToIsReplaced) {
    fs::create_directory(folder_ / "real");
    const fs::path target = folder_ / "real" / "settings.txt";
    writeFile(target, "carcrash-settings 1\nkey=old\n");
    // The link's text is relative, so it is resolved from the folder that holds the link, not from
    // the working directory.
    fs::create_symlink(fs::path("real") / "settings.txt", file_);
    EXPECT_EQ(StoredSettings::unusablePath(file_), std::nullopt);
    StoredSettings settings(file_, log_);
    EXPECT_EQ(settings.getString("key"), "old");
    settings.setString("key", "new");
    ASSERT_TRUE(settings.save());
    // Renaming a new file over file_ itself would have put a regular file in place of the link and
    // left the target with its old content.
    EXPECT_TRUE(fs::is_symlink(file_));
    EXPECT_EQ(fs::read_symlink(file_), fs::path("real") / "settings.txt");
    EXPECT_EQ(readFile(target), "carcrash-settings 1\nkey=new\n");
    EXPECT_EQ(fileNames(folder_ / "real"), std::vector<std::string>{"settings.txt"});
}

TEST_F(StoredSettingsTest, AFileLargerThanTheLimitIsKeptAsideUnread) {
    std::ofstream(file_) << "carcrash-settings 1\n";
    // One byte past the limit, with a valid header in front. The message names the size and no
    // line number, and the kept file must still have its full length.
    fs::resize_file(file_, StoredSettings::kFileLimit + 1);
    LogCapture capture(log_);
    StoredSettings settings(file_, log_);
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].message,
              file_.string() + ": corrupt settings file: it is larger than 16 MiB; kept it as " +
                  file_.string() + ".corrupt-1; starting with empty settings");
    EXPECT_EQ(fs::file_size(folder_ / "settings.txt.corrupt-1"), StoredSettings::kFileLimit + 1);
}

// Only the stale temporary files of this settings file's own saves go: one whose process has
// ended, at once, and one of an older version's name once it is old. A save in progress in
// another run of the game, and anything else, stays.
TEST_F(StoredSettingsTest, StaleTemporaryFilesOfACutShortSaveAreRemovedAtStart) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's node file system sets no file times";
#endif
    const auto old =
        fs::file_time_type::clock::now() - StoredSettings::kStaleTempAge - std::chrono::minutes(1);
    // The child leaves through _exit, which skips the exit handlers and stream flushing it
    // inherited from the test process. waitpid then reaps it; until that happens its id would
    // still belong to an existing process.
    const pid_t ended = ::fork();
    if (ended == 0) {
        ::_exit(0);
    }
    ::waitpid(ended, nullptr, 0);
    const std::string running = "settings.txt.tmp-" + std::to_string(::getpid()) + "-Ab3dE9";
    // This file has just been written, so its removal has to rest on its process having ended and
    // not on its age.
    writeFile(folder_ / ("settings.txt.tmp-" + std::to_string(ended) + "-Ab3dE9"), "torn");
    writeFile(folder_ / running, "in progress");
    const std::vector<std::string> kept = {
        running,                     // a save in progress
        "other.txt.tmp-abc123",      // another file's
        "settings.txt.tmp-abc12",    // not the pattern
        "settings.txt.tmp-abc12345", // not the pattern
        "settings.txt.tmp-dir123",   // a folder
        "settings.txt.tmp-fresh1",   // a save in progress
        "settings.txt.tmp-link12",   // a symlink
        "settings.txt.tmp-ab.123",   // not the pattern
    };
    for (const auto& name : kept) {
        if (name.ends_with("dir123")) {
            fs::create_directory(folder_ / name);
        } else if (name.ends_with("link12")) {
            fs::create_symlink("other.txt.tmp-abc123", folder_ / name);
            // last_write_time follows links, so it would set the time of the target instead of the
            // link's own.
            continue;
        } else {
            writeFile(folder_ / name, "x");
        }
        // The file of the running save is made old too, so it is the live process that keeps it.
        // The fresh1 name has the pattern of the removable ones and is kept for its age alone.
        if (!name.ends_with("fresh1")) {
            fs::last_write_time(folder_ / name, old);
        }
    }
    // Six letters or digits without a process id, and a minute past the age limit: these two have
    // to go.
    for (const char* name : {"settings.txt.tmp-Ab3dE9", "settings.txt.tmp-zzzzzz"}) {
        writeFile(folder_ / name, "carcrash-settings 1\nkey=torn");
        fs::last_write_time(folder_ / name, old);
    }
    StoredSettings settings(file_, log_);
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    // The expected list has no settings.txt either, so opening a store must not create the file.
    EXPECT_EQ(fileNames(folder_), expected);
}

} // namespace
