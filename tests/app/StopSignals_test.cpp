#include "platform/engine/TempFolder.hpp"
#include "support/ChildLeakCheck.hpp"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Ended {
    int status = -1; // the exit status; -1 when a signal ended the process itself
    std::string output;
};

/// When the stop signal reaches the program.
enum class Moment {
    Running, // once it has had a moment to start
    AtStart, // before it starts, held until it catches the signal (pending across its exec)
};

/// Starts the program with `args` (its standard input a pipe that stays open and silent, its
/// output to a file), sends `signal` at `moment`, and waits for it to end; a program that is
/// still running 20 s later is killed and fails.
Ended stopped(const std::vector<std::string>& args, int signal, const fs::path& output,
              Moment moment = Moment::Running) {
    int input[2];
    if (::pipe(input) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(input[0], STDIN_FILENO);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        if (moment == Moment::AtStart) {
            sigset_t held;
            sigemptyset(&held);
            sigaddset(&held, signal);
            sigprocmask(SIG_BLOCK, &held, nullptr);
            ::raise(signal);
        }
        std::vector<char*> argv{const_cast<char*>(CARCRASH_PROGRAM)};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(CARCRASH_PROGRAM, argv.data());
        ::_exit(127);
    }
    ::close(input[0]);
    if (moment == Moment::Running) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ::kill(child, signal);
    }
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 200 && (done = ::waitpid(child, &status, WNOHANG)) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ADD_FAILURE() << "the program did not end on signal " << signal;
    }
    ::close(input[1]);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, bytesOf(output)};
}

// Each stop signal ends a long script between two frames, saying where, with the signal's
// status; `shot` stops the same way instead of playing its script to the end.
TEST(StopSignals, AScriptEndsBetweenFramesOnEachStopSignal) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build starts no other processes";
#endif
    engine::TempFolder folder("carcrash-stop");
    const std::string script = (folder.path() / "long.scn").string();
    std::ofstream(script) << "wait 86400\nexpect scene nowhere\n";
    const std::string settings = (folder.path() / "settings.txt").string();
    struct Case {
        std::vector<std::string> args;
        int signal;
        const char* name;
    };
    const Case cases[] = {
        {{"--settings", settings, "run", script}, SIGTERM, "SIGTERM"},
        {{"--settings", settings, "run", script}, SIGINT, "SIGINT"},
        {{"--settings", settings, "run", script}, SIGHUP, "SIGHUP"},
        {{"--settings", settings, "shot", script, "--out", folder.path().string(), "--size",
          "64x64"},
         SIGTERM,
         "SIGTERM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[2] + " " + c.name);
        std::optional<testing_support::ChildLeakCheckOff> driverLeaks;
        if (c.args[2] == "shot") {
            driverLeaks.emplace();
        }
        const Ended ended = stopped(c.args, c.signal, folder.path() / "output.txt");
        EXPECT_EQ(ended.status, 128 + c.signal) << ended.output;
        EXPECT_THAT(ended.output, HasSubstr(script + ":1: stopped by " + c.name));
        EXPECT_THAT(ended.output, testing::Not(HasSubstr("nowhere")));
    }
}

// With its sound the demo plays in real time, long enough to be stopped: a stop signal ends it
// between frames, and its last narration line says it was stopped, not that it went wrong.
TEST(StopSignals, TheDemoEndsOnAStopSignalAndSaysItWasStopped) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build starts no other processes";
#endif
    engine::TempFolder folder("carcrash-stop");
    const testing_support::ChildLeakCheckOff soundLeaks; // SDL's audio keeps some to the exit
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const auto& [name, value] :
         {std::pair{"SDL_AUDIODRIVER", "disk"}, std::pair{"SDL_DISKAUDIOFILE", "/dev/null"}}) {
        const char* old = std::getenv(name);
        saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value, 1);
    }
    const Ended ended =
        stopped({"--settings", (folder.path() / "settings.txt").string(), "--sound", "demo"},
                SIGTERM, folder.path() / "output.txt");
    for (const auto& [name, value] : saved) {
        value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    if (ended.output.find("no sound device") != std::string::npos) {
        GTEST_SKIP() << "this SDL has no disk audio driver";
    }
    EXPECT_EQ(ended.status, 128 + SIGTERM) << ended.output;
    EXPECT_THAT(ended.output, HasSubstr(": stopped by SIGTERM\n-- the demo was stopped\n"));
    EXPECT_THAT(ended.output, testing::Not(HasSubstr("went wrong")));
}

// carcrash hands a shot to the window's program with the stop signals held: one that comes
// meanwhile (here, one already pending) stops the shot at its first frame.
TEST(StopSignals, OneThatComesDuringTheHandOverStopsTheShot) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build starts no other processes";
#endif
    const testing_support::ChildLeakCheckOff driverLeaks;
    engine::TempFolder folder("carcrash-stop");
    const std::string script = (folder.path() / "long.scn").string();
    std::ofstream(script) << "wait 86400\n";
    const std::string settings = (folder.path() / "settings.txt").string();
    const Ended ended = stopped({"--settings", settings, "shot", script, "--out",
                                 folder.path().string(), "--size", "64x64"},
                                SIGTERM, folder.path() / "output.txt", Moment::AtStart);
    EXPECT_EQ(ended.status, 128 + SIGTERM) << ended.output;
    EXPECT_THAT(ended.output, HasSubstr(script + ":1: stopped by SIGTERM"));
}

// A recorded session ended by a stop signal is whole: it has its end line and replays.
TEST(StopSignals, ARecordingEndedByASignalIsWholeAndReplays) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build starts no other processes";
#endif
    engine::TempFolder folder("carcrash-stop");
    const std::string settings = (folder.path() / "settings.txt").string();
    const std::string recording = (folder.path() / "session.rec").string();
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        const Ended ended = stopped({"--settings", settings, "play", "--record", recording}, signal,
                                    folder.path() / "output.txt");
        EXPECT_EQ(ended.status, 0) << ended.output;
        EXPECT_THAT(bytesOf(recording), HasSubstr("\nend "));
        const Ended replayed = stopped({"replay", recording}, 0, folder.path() / "replay.txt");
        EXPECT_EQ(replayed.status, 0) << replayed.output;
    }
    // A kill leaves the partial recording beside the whole one, which stays; it replays.
    const std::string whole = bytesOf(recording);
    stopped({"--settings", settings, "play", "--record", recording}, SIGKILL,
            folder.path() / "output.txt");
    EXPECT_EQ(bytesOf(recording), whole);
    const Ended replayed =
        stopped({"replay", recording + ".partial"}, 0, folder.path() / "replay.txt");
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_THAT(replayed.output, HasSubstr("the recording was cut short here"));
}

} // namespace
