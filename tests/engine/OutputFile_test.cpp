/*
 * Checks how files are written on disk: replacing a target as a whole, refusing names held by
 * something other than a regular file, and the lifetime of the working file behind an output. Each
 * test works in its own temporary folder and inspects the file system directly, so that leftovers
 * and side effects show up as well as return values. The stale-file test also forks a child to
 * obtain the pid of a process that has ended.
 */
#include "platform/engine/OutputFile.hpp"
#include "platform/engine/TempFolder.hpp"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Directory iteration has no fixed order, so the names are sorted to make them comparable.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OutputFile, ReplacesARegularFileWholeAndLeavesNothingElse) {
    engine::TempFolder folder("carcrash-output");
    const auto target = folder.path() / "x.png";
    // An empty optional means success; on failure it holds the reason as text.
    EXPECT_EQ(engine::replaceFile(target, "first"), std::nullopt);
    EXPECT_EQ(engine::replaceFile(target, "second"), std::nullopt);
    EXPECT_EQ(bytesOf(target), "second");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"x.png"});
    // The mask drops bits such as setuid and leaves rw-r--r--, so the file is readable by all
    // though it was written by way of a replacement.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

// Nothing is written through a symlink or into what is not a regular file at the name; the
// thing there is left as it was.
TEST(OutputFile, RefusesASymlinkADeviceAFifoOrAFolderAtTheName) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's node file system makes no FIFOs";
#endif
    engine::TempFolder folder("carcrash-output");
    const auto outside = folder.path() / "outside.txt";
    std::ofstream(outside) << "keep";
    fs::create_symlink(outside, folder.path() / "link.png");
    ASSERT_EQ(::mkfifo((folder.path() / "fifo.png").c_str(), 0600), 0);
    fs::create_directory(folder.path() / "folder.png");
    // Making a device node needs privileges, so the result is remembered and the case is skipped
    // below when the call fails.
    const bool device = ::mknod((folder.path() / "null.png").c_str(), S_IFCHR | 0600,
                                makedev(1, 3)) == 0; // as /dev/null; only root may
    struct Case {
        const char* name;
        const char* kind;
    };
    const Case cases[] = {{"link.png", "a symlink"},
                          {"fifo.png", "a FIFO (named pipe)"},
                          {"folder.png", "a directory"},
                          {"null.png", "a character device"}};
    for (const Case& c : cases) {
        if (std::string(c.name) == "null.png" && !device) {
            continue;
        }
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::replaceFile(folder.path() / c.name, "x"),
                  std::string("it is ") + c.kind +
                      "; a file is written only where a regular file or nothing is");
    }
    // The refusal must come before any write: following the link would have changed this file.
    EXPECT_EQ(bytesOf(outside), "keep");
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link.png"));
    EXPECT_TRUE(fs::is_fifo(folder.path() / "fifo.png"));
}

TEST(OutputFile, AWorkingFileGoesUnlessKeptOrRenamed) {
    engine::TempFolder folder("carcrash-output");
    const auto target = folder.path() / "rec.txt";
    const auto working = folder.path() / "rec.txt.partial";
    {
        // The inner scope ends the writer's life, and with it the working file, which has been
        // neither kept nor renamed.
        auto file = engine::OutputFile::at(target, working);
        ASSERT_TRUE(file.isOpen());
        EXPECT_TRUE(file.write("line\n"));
        EXPECT_EQ(bytesOf(working), "line\n"); // written through at once
        // A second writer of the same working name is refused, and removes nothing.
        EXPECT_FALSE(engine::OutputFile::at(target, working).isOpen());
        EXPECT_TRUE(fs::exists(working));
    }
    EXPECT_FALSE(fs::exists(working));
    {
        auto file = engine::OutputFile::at(target, working);
        file.keep();
    }
    EXPECT_TRUE(fs::exists(working));
    // The kept file would itself block the next opening, so it is removed and a dangling symlink
    // takes its name. Opening must fail without creating the file the link points to.
    fs::remove(working);
    fs::create_symlink(folder.path() / "elsewhere", working);
    EXPECT_FALSE(engine::OutputFile::at(target, working).isOpen());
    EXPECT_FALSE(fs::exists(folder.path() / "elsewhere"));
}

// A temporary file's name carries its owner's pid: it is stale once that process has ended.
TEST(OutputFile, ATemporaryFileIsStaleOnceItsProcessNoLongerRuns) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build starts no other processes";
#endif
    engine::TempFolder folder("carcrash-output");
    const auto target = folder.path() / "settings.txt";
    auto file = engine::OutputFile::temporary(target);
    ASSERT_TRUE(file.isOpen());
    const std::string name = file.workingPath().filename().string();
    EXPECT_TRUE(name.starts_with("settings.txt.tmp-" + std::to_string(::getpid()) + "-")) << name;
    EXPECT_FALSE(engine::OutputFile::isStaleTemporary(target, name));

    // The child leaves through _exit, which runs no destructors, so it does not delete the
    // parent's temporary folder. Waiting for it matters too: until it is reaped, an ended process
    // still holds its pid.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    const std::string prefix = "settings.txt.tmp-" + std::to_string(child);
    EXPECT_TRUE(engine::OutputFile::isStaleTemporary(target, prefix + "-Ab3dE9"));
    // Near misses that must not count as stale: a suffix of five or seven characters instead of
    // six, no dash before the suffix, another target's name, and no pid at all.
    for (const std::string& other : {prefix + "-Ab3dE", prefix + "-Ab3dE9x", prefix + "Ab3dE9",
                                     "other.txt.tmp-" + std::to_string(child) + "-Ab3dE9",
                                     std::string("settings.txt.tmp--Ab3dE9")}) {
        EXPECT_FALSE(engine::OutputFile::isStaleTemporary(target, other)) << other;
    }
}

} // namespace
