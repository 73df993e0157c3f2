#include "app/ProgramRun.hpp"
#include "platform/engine/RegularFile.hpp"
#include "platform/engine/TempFolder.hpp"
#include "support/ChildLeakCheck.hpp"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;
using testing_support::Launch;
using testing_support::runProgram;

/// Every shared library the dynamic loader loaded for the runs logged under `folder`, one
/// "file=NAME" line each (LD_DEBUG=files), including those opened while running.
std::string loadedLibraries(const fs::path& folder) {
    std::string loaded;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::istringstream log(engine::readRegularFile(entry.path(), 1 << 24).bytes);
        for (std::string line; std::getline(log, line);) {
            if (const auto at = line.find("file="); at != std::string::npos) {
                loaded += line.substr(at, line.find(' ', at) - at) + "\n";
            }
        }
    }
    return loaded;
}

/// A program file that prints `label`, its arguments and its standard input and ends with 7.
void writeEcho(const fs::path& file, const std::string& label) {
    std::ofstream(file) << "#!/bin/sh\necho \"" << label << ": $*\"\ncat\nexit 7\n";
    fs::permissions(file, fs::perms::owner_all);
}

// The headless commands load neither SDL nor OpenGL; `--sound` hands the game to the window's
// program, which plays it on the sound device.
TEST(WindowProgram, HeadlessCommandsLoadNoWindowLibraries) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build is one module";
#endif
    const testing_support::ChildLeakCheckOff soundLeaks; // SDL's, in the --sound run
    engine::TempFolder folder("carcrash-headless");
    const std::string settings = (folder.path() / "settings.txt").string();
    const std::string script = (folder.path() / "short.scn").string();
    std::ofstream(script) << "wait 3f\n";
    const std::string heard = (folder.path() / "heard.raw").string();
    struct Case {
        std::vector<std::string> args;
        bool window; // whether SDL is loaded
    };
    const Case cases[] = {
        {{"--version"}, false},
        {{"check"}, false},
        {{"components", "CarController"}, false},
        {{"--settings", settings, "run", script}, false},
        {{"--settings", settings, "play"}, false},
        // Only a game is heard: the commands that start none ignore --sound.
        {{"--sound", "check"}, false},
        {{"--sound", "components", "CarController"}, false},
        {{"--settings", settings, "--sound", "run", script}, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path logs = folder.path() / ("loader-" + std::to_string(n++));
        fs::create_directory(logs);
        Launch launch;
        launch.environment = {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + (logs / "log").string(),
                              "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + heard};
        const auto outcome = runProgram(c.args, "/dev/null", launch);
        const std::string what = testing::PrintToString(c.args);
        EXPECT_EQ(outcome.status, 0) << what << "\n" << outcome.output;
        const std::string loaded = loadedLibraries(logs);
        if (c.window) {
            EXPECT_THAT(loaded, HasSubstr("libSDL2")) << what;
        } else {
            for (const char* library : {"libSDL2", "libepoxy", "libGL"}) {
                EXPECT_THAT(loaded, Not(HasSubstr(library))) << what << " loaded " << library;
            }
        }
    }
    EXPECT_GT(fs::file_size(heard), 0u) << "--sound played nothing on the sound device";
}

// The window's program is the one in the folder of carcrash's own file, never one that PATH,
// the current folder or a link to carcrash leads to; it gets the command line, the standard
// streams and the exit status whole. Without it the window fails with 3 and the sound is left
// out after a warning.
TEST(WindowProgram, IsTheOneBesideTheProgramsOwnFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build is one module";
#endif
    const testing_support::ChildLeakCheckOff windowLeaks; // SDL's, in the linked run
    engine::TempFolder folder("carcrash-handover");
    const fs::path alone = folder.path() / "alone";
    const fs::path decoys = folder.path() / "decoys";
    const fs::path linked = folder.path() / "linked";
    const fs::path echoed = folder.path() / "echoed";
    for (const fs::path& dir : {alone, decoys, linked, echoed}) {
        fs::create_directory(dir);
    }
    fs::copy_file(CARCRASH_PROGRAM, alone / "carcrash");
    fs::copy_file(CARCRASH_PROGRAM, echoed / "carcrash");
    writeEcho(echoed / "carcrash-window", "echo");
    writeEcho(decoys / "carcrash-window", "decoy");
    writeEcho(linked / "carcrash-window", "decoy");
    fs::create_symlink(CARCRASH_PROGRAM, linked / "carcrash");
    const std::string settings = (folder.path() / "settings.txt").string();
    const std::string script = (folder.path() / "short.scn").string();
    std::ofstream(script) << "wait 3f\n";
    const std::string input = (folder.path() / "input.txt").string();
    std::ofstream(input) << "typed in\n";

    struct Case {
        fs::path program;
        std::vector<std::string> args;
        int status;
        std::string output; // the whole output, or a part of it when `part`
        bool part = false;
    };
    const std::string missing = (alone / "carcrash-window").string();
    const Case cases[] = {
        {alone / "carcrash",
         {"--settings", settings, "window", "--mute"},
         3,
         "carcrash: cannot run " + missing + ": No such file or directory\n"},
        {alone / "carcrash",
         {"--settings", settings, "--sound", "run", script},
         0,
         "carcrash: warning: no sound device (cannot run " + missing +
             ": No such file or directory); the game goes on silent\n",
         true},
        {echoed / "carcrash",
         {"--settings", settings, "window", "--size", "640x360"},
         7,
         "echo: --settings " + settings + " window --size 640x360\ntyped in\n"},
        {echoed / "carcrash",
         {"shot", script, "--out", folder.path().string()},
         7,
         "echo: shot " + script + " --out " + folder.path().string() + "\ntyped in\n"},
        // A link's own folder holds a program that is not run: the window's program is the
        // real one, which finds no display.
        {linked / "carcrash",
         {"--settings", settings, "window", "--mute"},
         3,
         "carcrash: cannot open a window",
         true},
    };
    for (const Case& c : cases) {
        Launch launch;
        launch.program = c.program.string();
        launch.folder = decoys.string();
        launch.environment = {"-u",
                              "DISPLAY",
                              "-u",
                              "WAYLAND_DISPLAY",
                              "-u",
                              "SDL_VIDEODRIVER",
                              "PATH=" + decoys.string() + ":" + std::getenv("PATH"),
                              "SDL_AUDIODRIVER=dummy"};
        const auto outcome = runProgram(c.args, input, launch);
        const std::string what = c.program.string() + " " + testing::PrintToString(c.args);
        EXPECT_EQ(outcome.status, c.status) << what << "\n" << outcome.output;
        if (c.part) {
            EXPECT_THAT(outcome.output, HasSubstr(c.output)) << what;
        } else {
            EXPECT_EQ(outcome.output, c.output) << what;
        }
        EXPECT_THAT(outcome.output, Not(HasSubstr("decoy"))) << what << " ran a decoy";
    }
}

} // namespace
