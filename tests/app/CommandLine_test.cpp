#include "app/ProgramRun.hpp"
#include "app/terminal/Terminal.hpp"
#include "platform/engine/TempFolder.hpp"
#include "support/BundledContent.hpp"
#include "support/ChildLeakCheck.hpp"
#include "support/JsonLines.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

using testing_support::Outcome;
using testing_support::runProgram;

// A command-line value out of range, or empty where a path or number is due, is one error
// and a failing exit, never a silent fallback.
TEST(CommandLine, RefusesValuesOutOfRangeAndEmptyPaths) {
    engine::TempFolder folder("carcrash-cli");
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
    engine::TempFolder folder("carcrash-cli");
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
    engine::TempFolder folder("carcrash-cli");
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
    engine::TempFolder folder("carcrash-cli");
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

// With --log-format json every line is one JSON object, whatever path the program takes:
// the parser's own faults (the choice may come after the bad argument), the help page and
// the version, a script it cannot read, the component reference, refused content.
TEST(CommandLine, WithJsonEveryLineIsOneObjectOnEveryPath) {
    engine::TempFolder folder("carcrash-cli");
    const std::string settings = (folder.path() / "settings.txt").string();
    const fs::path broken = folder.path() / "broken";
    fs::create_directories(broken);
    const std::string oddScript = (folder.path() / "odd\xFE.scn").string();
    std::ofstream(oddScript) << "bogus\n";
    const std::string oddShown = (folder.path() / "odd\\\\xFE.scn").string();
    const std::string build = (broken / "build.yaml").string();
    std::ofstream(build) << "scenes: []\n";
    std::ofstream(broken / "assets.yaml") << "";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string line; ///< the start of one line of the output
    };
    const Case cases[] = {
        {{"--bogus", "check", "--log-format", "json"},
         109,
         R"j({"kind":"error","text":"carcrash: The following argument was not expected: --bogus")j"},
        {{"--fps", "0", "check", "--log-format=json"},
         105,
         R"j({"kind":"error","text":"carcrash: --fps: Value 0 not in range 1 to 1000")j"},
        {{"plya", "--log-format", "json"},
         2,
         R"j({"kind":"error","text":"carcrash: unknown command 'plya'; did you mean 'play'?")j"},
        {{"--log-format", "json"}, 106, R"j({"kind":"error","text":"carcrash: A subcommand)j"},
        {{"--log-format", "json", "--version"}, 0, R"j({"kind":"version","text":"carcrash )j"},
        {{"--log-format", "json", "--help"}, 0, R"j({"kind":"help","text":"carcrash: plays)j"},
        {{"--log-format", "json", "run", "--help"}, 0, R"j({"kind":"help","text":"play a)j"},
        {{"--log-format", "json", "--settings", settings, "run", "/dev/zero"},
         1,
         R"j({"kind":"error","text":"carcrash: cannot read /dev/zero: it is a character device)j"},
        {{"--log-format", "json", "components"},
         0,
         R"j({"kind":"component","section":"Engine","name":"Animator","fields":[{"name":"states")j"},
        {{"components", "Button", "--log-format", "json"},
         0,
         R"j({"kind":"component","section":"Engine","name":"Button","fields":[],"events":[{"name":"onClick","kind":"event","meaning":"what a click on the button does"}],"operations":[]})j"},
        {{"--log-format", "json", "components", "Nope"},
         1,
         R"j({"kind":"error","text":"carcrash: no component is named 'Nope')j"},
        {{"--log-format", "json", "components", "--markdown"},
         2,
         R"j({"kind":"error","text":"carcrash: components --markdown prints the Markdown page)j"},
        {{"--log-format", "json", "--content", broken.string(), "check"},
         1,
         R"j({"kind":"refused","text":"carcrash: the content was refused (1 fault)","faults":1})j"},
        // A name that is not UTF-8 is echoed with its bad byte escaped, in every member.
        {{"--log-format", "json", "--settings", settings, "run", oddScript},
         1,
         R"j({"kind":"error","text":")j" + oddShown + R"j(:1: unknown command 'bogus'","file":")j" +
             oddShown + R"j(","line":1,"message":"unknown command 'bogus'"})j"},
        // A fault's place and message are members of their own too.
        {{"--log-format", "json", "--content", broken.string(), "check"},
         1,
         R"j({"kind":"fault","text":")j" + build + R"j(:1:9: the build list names no scene; )j" +
             R"j(the first one is the garage","file":")j" + build +
             R"j(","line":1,"column":9,"message":"the build list names no scene; the first one )j"
             R"j(is the garage"})j"},
    };
    for (const Case& c : cases) {
        std::string command;
        for (const auto& a : c.args) {
            command += a + " ";
        }
        SCOPED_TRACE(command);
        const Outcome outcome = runProgram(c.args);
        EXPECT_EQ(outcome.status, c.status);
        testing_support::expectJsonLines(outcome.output);
        EXPECT_TRUE(outcome.output.starts_with(c.line) ||
                    outcome.output.find(std::string("\n") + c.line) != std::string::npos)
            << outcome.output.substr(0, 500);
    }
}

// The sample session of README.md is what the program prints for it. The session is run as
// the README writes it, on a fresh settings file, with the commands piped in: so the output
// is the README's block without its first line (the command), the greeting and the "> "
// lines, which only a terminal shows (the greeting is the one play opens with on a terminal).
TEST(CommandLine, TheReadmeSessionIsWhatTheProgramPrints) {
    const fs::path contentDir = fs::absolute(testing_support::bundledContent());
    std::ifstream readme(contentDir.parent_path() / "README.md");
    ASSERT_TRUE(readme) << "no README.md beside " << contentDir;
    std::vector<std::string> block;
    bool inBlock = false;
    for (std::string line; std::getline(readme, line);) {
        if (!inBlock && line.starts_with("$ build/release/carcrash ") && line.ends_with(" play")) {
            inBlock = true;
        } else if (inBlock && line == "```") {
            break;
        }
        if (inBlock) {
            block.push_back(line);
        }
    }
    ASSERT_GE(block.size(), 2u) << "README.md shows no session of 'play'";

    engine::TempFolder folder("carcrash-readme");
    std::istringstream words(block[0].substr(std::string("$ build/release/carcrash ").size()));
    std::vector<std::string> args;
    for (std::string word; words >> word;) {
        args.push_back(args.empty() || args.back() != "--settings"
                           ? word
                           : (folder.path() / "settings.txt").string());
    }
    EXPECT_EQ(block[1], app::kPlayGreeting);
    std::string commands, expected;
    for (std::size_t i = 2; i < block.size(); ++i) {
        (block[i].starts_with("> ") ? commands : expected) +=
            block[i].substr(block[i].starts_with("> ") ? 2 : 0) + "\n";
    }
    const std::string input = (folder.path() / "commands").string();
    std::ofstream(input) << commands;
    const Outcome outcome = runProgram(args, input);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, expected) << "README.md's sample session is out of date";
}

// Without a display, `window` says so in one line and exits with 3, instead of playing on in
// a window nobody can see.
TEST(CommandLine, WindowWithoutADisplaySaysSo) {
    engine::TempFolder folder("carcrash-cli");
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        if (const char* value = std::getenv(name)) {
            saved.emplace_back(name, value);
        }
        ::unsetenv(name);
    }
    const Outcome outcome =
        runProgram({"--settings", (folder.path() / "settings.txt").string(), "window", "--mute"});
    for (const auto& [name, value] : saved) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.output, "carcrash: cannot open a window: no display (neither DISPLAY nor "
                              "WAYLAND_DISPLAY is set)\n");
}

// With --log-format json, the lines that the display's libraries write straight to the error
// stream while a window opens (libwayland's complaint that XDG_RUNTIME_DIR is not set) are
// warning objects as well, for the window and for `shot`, whether a display is reached or not.
TEST(CommandLine, WithJsonWhatTheWindowsLibrariesPrintIsOneObjectPerLine) {
    const testing_support::ChildLeakCheckOff driverLeaks;
    engine::TempFolder folder("carcrash-cli");
    const std::string settings = (folder.path() / "settings.txt").string();
    const std::string script = (folder.path() / "one.scn").string();
    std::ofstream(script) << "wait 1f\n";
    const std::vector<std::string> window = {"--log-format", "json",   "--settings",
                                             settings,       "window", "--mute"};
    const std::vector<std::string> shot = {
        "--log-format", "json",  "--settings",           settings, "shot",
        script,         "--out", folder.path().string(), "--size", "64x64"};
    const std::string xdg = R"j({"kind":"warning","text":"carcrash: warning: SDL: error: )j"
                            R"j(XDG_RUNTIME_DIR is invalid or not set in the environment."})j";
    const std::string unreached =
        R"j({"kind":"error","text":"carcrash: cannot open a window: no display can be reached"})j";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> environment;
        int status;
        std::vector<std::string> lines; ///< some whole lines of the output, in order
    };
    const Case cases[] = {
        {"a window without a display",
         window,
         {},
         3,
         {R"j({"kind":"error","text":"carcrash: cannot open a window: no display (neither )j"
          R"j(DISPLAY nor WAYLAND_DISPLAY is set)"})j"}},
        {"a window on an X display that is not there",
         window,
         {"DISPLAY=:4097"},
         3,
         {xdg, unreached}},
        {"a window on a Wayland display that is not there",
         window,
         {"WAYLAND_DISPLAY=nowhere"},
         3,
         {xdg, unreached}},
        {"pictures without a display", shot, {}, 0, {}},
        {"pictures with an X display that is not there", shot, {"DISPLAY=:4097"}, 0, {xdg}},
        {"pictures through Wayland alone",
         shot,
         {"SDL_VIDEODRIVER=wayland"},
         3,
         {xdg, R"j({"kind":"error","text":"carcrash: cannot open a window: wayland not )j"
               R"j(available"})j"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::Launch launch;
        launch.environment = {"-u", "DISPLAY",         "-u", "WAYLAND_DISPLAY",
                              "-u", "SDL_VIDEODRIVER", "-u", "XDG_RUNTIME_DIR"};
        launch.environment.insert(launch.environment.end(), c.environment.begin(),
                                  c.environment.end());
        const Outcome outcome = runProgram(c.args, "/dev/null", launch);
        EXPECT_EQ(outcome.status, c.status) << outcome.output;
        testing_support::expectJsonLines(outcome.output);
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            at = outcome.output.find(line + "\n", at);
            EXPECT_NE(at, std::string::npos) << line << "\nnot in\n" << outcome.output;
        }
    }
}

// A picture of the content that cannot be read is drawn as a flat rectangle, and `shot` says
// so once, however many pictures it takes.
TEST(CommandLine, ShotWarnsOnceOfAPictureItCannotDraw) {
    const testing_support::ChildLeakCheckOff driverLeaks;
    engine::TempFolder folder("carcrash-cli");
    const fs::path content = folder.path() / "content";
    fs::copy(testing_support::bundledContent(), content, fs::copy_options::recursive);
    fs::remove(content / "pictures/Button.png");
    std::ofstream(content / "pictures/Button.png") << "P5\n2 2\n65535\n" << std::string(8, '\xFF');
    const std::string script = (folder.path() / "shots.scn").string();
    std::ofstream(script) << "shot one\nwait 1f\nshot two\n";
    const Outcome outcome = runProgram({"--content", content.string(), "--settings",
                                        (folder.path() / "settings.txt").string(), "shot", script,
                                        "--out", folder.path().string(), "--size", "64x64"});
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    const std::string warning = "carcrash: warning: the sprite 'Button' is drawn without its "
                                "picture: " +
                                (content / "pictures/Button.png").string() +
                                ": it is not a PNG file";
    EXPECT_THAT(outcome.output, HasSubstr(warning));
    EXPECT_EQ(outcome.output.find(warning), outcome.output.rfind(warning)) << outcome.output;
}

} // namespace
