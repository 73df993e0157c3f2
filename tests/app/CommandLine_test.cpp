#include "support/TempFolder.hpp"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

struct Outcome {
    int status = -1;
    std::string output; // stdout and stderr
};

std::string quoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

/// Runs the program with these arguments and standard input, stopping it after ten seconds (a
/// hang fails).
Outcome runProgram(const std::vector<std::string>& args, const std::string& input = "/dev/null") {
    std::string command = "timeout 10 ";
    command += quoted(CARCRASH_PROGRAM);
    for (const auto& a : args) {
        command += ' ';
        command += quoted(a);
    }
    Outcome outcome;
    FILE* pipe = ::popen((command + " 2>&1 <" + quoted(input)).c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return outcome;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        outcome.output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// A command-line value out of range, or empty where a path or number is due, is one error
// and a failing exit, never a silent fallback.
TEST(CommandLine, RefusesValuesOutOfRangeAndEmptyPaths) {
    testing_support::TempFolder folder("carcrash-cli");
    const std::string settings = (folder.path() / "settings.txt").string();
    const std::string script = (folder.path() / "empty.scn").string();
    std::ofstream(script) << "";
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--seed", "-1", "check"},
         "--seed: the seed is a whole number in 0..18446744073709551615"},
        {{"--seed", "1234567890123456789012345", "check"}, "the seed is a whole number"},
        {{"--seed", "18446744073709551616", "check"}, "the seed is a whole number"},
        {{"--seed", "+5", "check"}, "the seed is a whole number"},
        {{"--seed", "", "check"}, "the seed is a whole number"},
        {{"--settings", "", "run", script}, "--settings: the value is empty"},
        {{"check", ""}, "dir: the value is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const Outcome outcome = runProgram(c.args);
        EXPECT_NE(outcome.status, 0);
        EXPECT_THAT(outcome.output, HasSubstr(c.message));
    }
    const Outcome largest =
        runProgram({"--seed", "18446744073709551615", "--settings", settings, "run", script});
    EXPECT_EQ(largest.status, 0) << largest.output;
}

// The settings file is checked before the game starts: a FIFO would block the start, and a
// device would be read without end or renamed aside.
TEST(CommandLine, RefusesASettingsFileThatIsNotARegularFile) {
    testing_support::TempFolder folder("carcrash-cli");
    const fs::path dir = folder.path();
    const std::string script = (dir / "empty.scn").string();
    std::ofstream(script) << "";
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_directory(dir / "folder");
    const std::pair<const char*, const char*> cases[] = {
        {"fifo", "it is a FIFO (named pipe), not a regular file"},
        {"zero", "it is a character device, not a regular file"},
        {"folder", "it is a directory, not a regular file"},
    };
    for (const auto& [name, reason] : cases) {
        SCOPED_TRACE(name);
        const std::string path = (dir / name).string();
        const Outcome outcome = runProgram({"--settings", path, "run", script});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.output,
                  "carcrash: cannot use the settings file " + path + ": " + reason + "\n");
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(fs::is_symlink(dir / "zero"));
}

// A scenario script is read only when it is a regular file: a FIFO would block the run and
// /dev/zero would fill memory.
TEST(CommandLine, RefusesAScriptThatIsNotARegularFile) {
    testing_support::TempFolder folder("carcrash-cli");
    const fs::path dir = folder.path();
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    const std::string settings = (dir / "settings.txt").string();
    const std::pair<std::string, const char*> cases[] = {
        {(dir / "fifo").string(), "it is a FIFO (named pipe), not a regular file"},
        {"/dev/zero", "it is a character device, not a regular file"},
    };
    for (const auto& [script, reason] : cases) {
        SCOPED_TRACE(script);
        const Outcome outcome = runProgram({"--settings", settings, "run", script});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_THAT(outcome.output,
                    HasSubstr("carcrash: cannot read " + script + ": " + reason + "\n"));
    }
}

// An error line shows what it echoes cut short and with its control and invalid bytes escaped:
// a huge click path is not a huge line, and no byte of it reaches the terminal raw.
TEST(CommandLine, EchoedInputIsCutAndEscaped) {
    testing_support::TempFolder folder("carcrash-cli");
    const std::string input = (folder.path() / "input").string();
    std::ofstream(input, std::ios::binary)
        << "click \"\x1b[2J\x01\xff" << std::string(1 << 20, 'x') << "\"\nquit\n";
    const Outcome outcome =
        runProgram({"--settings", (folder.path() / "settings.txt").string(), "play"}, input);
    EXPECT_EQ(outcome.status, 0);
    const auto start = outcome.output.find("error: ");
    ASSERT_NE(start, std::string::npos) << outcome.output.substr(0, 200);
    const std::string line = outcome.output.substr(start, outcome.output.find('\n', start) - start);
    EXPECT_LT(line.size(), 2200u);
    EXPECT_THAT(line, HasSubstr("\\x1B[2J\\x01\\xFFxxx"));
    EXPECT_THAT(line, HasSubstr(" more bytes)"));
    EXPECT_EQ(outcome.output.find('\x1b'), std::string::npos);
}

} // namespace
