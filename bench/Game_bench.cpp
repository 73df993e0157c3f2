// The whole game: the bundled level "Sehir" as the program plays it (content read and
// installed, the ads SDK, the chosen car spawned), with 200 more traffic cars driving over the
// road, triggers, the radio un-muted and the UI live, for 600 headless frames (10 s of game
// at 60 frames per second). Each iteration is one whole run; each frame is timed alone.
//
// Figures: the median and the worst frame, the peak of the heap during the run (the content
// and the engine included), the process's peak resident memory, and how many times faster
// than real time the run went, by the wall clock and by the thread's CPU time; and, to describe
// the work, the live objects and the colliders at the end of the run, and its crashes: the cars
// whose driver a crash threw out (their ragdolls in the world at the end).

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/physics/Ragdoll.hpp"
#include "support/HeapCount.hpp"
#include "support/SehirLevel.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kFrames = 600;

/// The ragdolls in the world under `object`, itself included.
int ragdollsUnder(const engine::GameObject& object) {
    const auto* ragdoll = object.getComponent<engine::Ragdoll>();
    int count = ragdoll != nullptr && ragdoll->inWorld() ? 1 : 0;
    for (const auto& child : object.children()) {
        count += ragdollsUnder(*child);
    }
    return count;
}

/// This thread's CPU time: on a shared machine, the frames' own cost without the time other
/// processes held the core.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_Game_Sehir(benchmark::State& state) {
    const bench::BundledGame& bundled = bench::BundledGame::instance();
    if (!bundled.content()) {
        state.SkipWithError(bundled.error().c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> medians, worsts;
    double wall = 0, played = 0, cpu = 0;
    std::int64_t peakHeap = 0;
    std::size_t objects = 0, colliders = 0;
    int crashes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::HeapCount::resetPeak();
        std::unique_ptr<engine::Engine> e;
        try {
            e = bench::startSehirWithTraffic(bundled.content());
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
        const double startTime = e->time().realTime();
        std::vector<double> frames;
        frames.reserve(kFrames);
        state.ResumeTiming();
        const double cpuBefore = threadCpuSeconds();
        for (int i = 0; i < kFrames; ++i) {
            const auto begin = Clock::now();
            e->step();
            frames.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
        }
        cpu += threadCpuSeconds() - cpuBefore;
        state.PauseTiming();
        played += e->time().realTime() - startTime;
        objects = e->objectCount();
        colliders = e->physics().colliderCount();
        crashes = 0;
        for (const auto& root : e->scenes().activeScene().roots()) {
            crashes += ragdollsUnder(*root);
        }
        peakHeap = std::max(peakHeap, bench::HeapCount::peakLiveBytes());
        for (const double f : frames) {
            wall += f;
        }
        std::ranges::nth_element(frames, frames.begin() + kFrames / 2);
        medians.push_back(frames[kFrames / 2]);
        worsts.push_back(std::ranges::max(frames));
        e.reset();
        state.ResumeTiming();
    }
    if (medians.empty()) {
        return;
    }
    std::ranges::nth_element(medians, medians.begin() + medians.size() / 2);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["median_frame"] = medians[medians.size() / 2];
    state.counters["worst_frame"] = std::ranges::max(worsts);
    state.counters["peak_heap"] = static_cast<double>(peakHeap);
    state.counters["peak_rss"] = static_cast<double>(usage.ru_maxrss) * 1024;
    state.counters["times_real_time"] = played / wall;
    state.counters["times_real_time_cpu"] = played / cpu;
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["colliders"] = static_cast<double>(colliders);
    state.counters["crashes"] = crashes;
}
BENCHMARK(BM_Game_Sehir)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
