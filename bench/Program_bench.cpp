// The program as a user runs it, each iteration one run of it as a child process:
// - `carcrash shot` of one 1280 x 720 picture of the game, against the encoding of that
//   picture alone as a PNG (the share of the shot's CPU that the encoding takes);
// - `carcrash --version`, against a program linked with the same libraries, none of SDL or
//   OpenGL, that prints a line and ends (what the program's start-up costs beyond loading
//   them; the window's libraries are carcrash-window's alone), the two run by turns.
//
// Figures: "cpu", the child's CPU seconds per run (user and system, from wait4), and "wall",
// its wall-clock seconds per run; for the encoding, the process's CPU seconds per picture; for
// the start-up, "peer_wall" and "vs_peer", the peer's wall clock and the ratio to it.

#include "platform/engine/TempFolder.hpp"
#include "platform/render/Picture.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <stdlib.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct ChildRun {
    double cpu = 0;  // s, user and system
    double wall = 0; // s
};

/// Runs `argv` with its output thrown away; nothing when it cannot start or does not end with 0.
std::optional<ChildRun> runChild(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return std::nullopt;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    ChildRun run;
    run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    run.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return run;
}

/// Runs `argv` once per iteration and reports the child's figures per run.
void timeChild(benchmark::State& state, const std::vector<std::string>& argv) {
    ChildRun total;
    for (auto _ : state) {
        const std::optional<ChildRun> run = runChild(argv);
        if (!run) {
            state.SkipWithError((argv[0] + " did not run to a clean end").c_str());
            return;
        }
        total.cpu += run->cpu;
        total.wall += run->wall;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["cpu"] = total.cpu / runs;
    state.counters["wall"] = total.wall / runs;
}

/// A scenario that takes one picture of the game's first screen, in a folder of its own.
struct ShotScenario {
    engine::TempFolder folder{"carcrash-bench"};
    std::string script = (folder.path() / "one.scn").string();
    std::string out = (folder.path() / "pictures").string();

    ShotScenario() { std::ofstream(script) << "wait 1f\nshot first\n"; }
    std::vector<std::string> command() const {
        return {CARCRASH_PROGRAM, "shot", script, "--out", out, "--size", "1280x720"};
    }
};

void BM_Program_Shot(benchmark::State& state) {
    const ShotScenario scenario;
    timeChild(state, scenario.command());
}
BENCHMARK(BM_Program_Shot)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Program_ShotEncoding(benchmark::State& state) {
    const ShotScenario scenario;
    std::string error;
    std::optional<render::Picture> picture;
    if (runChild(scenario.command())) {
        picture = render::Picture::readPng(scenario.out + "/first.png", error);
    }
    if (!picture) {
        state.SkipWithError(("no picture to encode: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        std::optional<std::string> bytes = picture->encodePng(error);
        if (!bytes) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(bytes->data());
    }
    state.counters["cpu"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_Program_ShotEncoding)->Unit(benchmark::kMillisecond);

/// `carcrash --version` and the peer run by turns, one of each per iteration, so that both see
/// the same load of a shared machine; "vs_peer" is the ratio of their wall-clock times.
void BM_Program_Version(benchmark::State& state) {
    const std::vector<std::string> program{CARCRASH_PROGRAM, "--version"};
    const std::vector<std::string> peer{CARCRASH_STARTUP_PEER};
    ChildRun own;
    ChildRun peers;
    for (auto _ : state) {
        for (const auto* argv : {&peer, &program}) {
            const std::optional<ChildRun> run = runChild(*argv);
            if (!run) {
                state.SkipWithError(((*argv)[0] + " did not run to a clean end").c_str());
                return;
            }
            ChildRun& sum = argv == &program ? own : peers;
            sum.cpu += run->cpu;
            sum.wall += run->wall;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["cpu"] = own.cpu / runs;
    state.counters["wall"] = own.wall / runs;
    state.counters["peer_wall"] = peers.wall / runs;
    state.counters["vs_peer"] = own.wall / peers.wall;
}
BENCHMARK(BM_Program_Version)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
