// Routines: 100,000 routines that each wait a frame against a loop of std::function calls, and
// 100,000 routines sleeping for seconds of which 1% fall due each frame against 1,000 routines
// that all fall due each frame. Both count the allocations made while the routines wait.

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/Figures.hpp"
#include "support/HeapCount.hpp"

#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRoutines = 100'000;
constexpr int kRoutinesPerOwner = 100;
constexpr int kDuePerFrame = 1'000;

class Owner : public engine::Component {
public:
    std::string_view typeName() const override { return "Owner"; }

    engine::Routine eachFrame() {
        for (;;) {
            ++resumed_;
            co_await engine::nextFrame();
        }
    }
    /// Sleeps `first` seconds, then wakes every `period` seconds.
    engine::Routine sleeper(double first, double period) {
        co_await engine::waitSeconds(first);
        for (;;) {
            ++resumed_;
            co_await engine::waitSeconds(period);
        }
    }
    std::uint64_t resumed() const { return resumed_; }

private:
    std::uint64_t resumed_ = 0;
};

/// Starts `count` routines made by `make(owner, index)`, spread over owners.
template <class Make> std::vector<Owner*> startRoutines(engine::Engine& e, int count, Make make) {
    std::vector<Owner*> owners;
    for (int i = 0; i < count; ++i) {
        if (i % kRoutinesPerOwner == 0) {
            owners.push_back(&e.createObject("owner " + std::to_string(i)).addComponent<Owner>());
        }
        owners.back()->startRoutine(make(*owners.back(), i));
    }
    return owners;
}

std::uint64_t resumptions(const std::vector<Owner*>& owners) {
    std::uint64_t sum = 0;
    for (const Owner* o : owners) {
        sum += o->resumed();
    }
    return sum;
}

/// Runs the timed loop, one frame per iteration, in which `waitsPerFrame` routines resume and
/// wait again, and reports the allocations made per wait.
void runFrames(benchmark::State& state, engine::Engine& e, const std::vector<Owner*>& owners,
               int waitsPerFrame) {
    const std::uint64_t resumedBefore = resumptions(owners);
    const auto before = bench::HeapCount::now().allocations;
    for (auto _ : state) {
        e.step();
    }
    const auto allocations = bench::HeapCount::now().allocations - before;
    if (resumptions(owners) - resumedBefore !=
        static_cast<std::uint64_t>(state.iterations()) * waitsPerFrame) {
        state.SkipWithError("the routines did not resume as many times as planned");
        return;
    }
    state.counters["allocs_per_wait"] =
        bench::perItem(static_cast<double>(allocations), state.iterations(), waitsPerFrame);
}

void BM_Routines_NextFrame(benchmark::State& state) {
    engine::Engine e;
    const auto owners = startRoutines(e, kRoutines, [](Owner& o, int) { return o.eachFrame(); });
    e.run(3); // the queues grow to their working size
    runFrames(state, e, owners, kRoutines);
    state.counters["per_call"] = bench::timePerItem(kRoutines);
}
BENCHMARK(BM_Routines_NextFrame);

void BM_Routines_FunctionCalls(benchmark::State& state) {
    std::vector<std::uint64_t> counts(kRoutines);
    std::vector<std::function<void()>> calls;
    calls.reserve(kRoutines);
    for (auto& count : counts) {
        calls.emplace_back([&count] { ++count; });
    }
    for (auto _ : state) {
        for (const auto& call : calls) {
            call();
        }
        benchmark::ClobberMemory();
    }
    state.counters["per_call"] = bench::timePerItem(kRoutines);
}
BENCHMARK(BM_Routines_FunctionCalls);

/// state.range(0) routines, of which kDuePerFrame fall due in each frame: each sleeps a whole
/// number of frames, its first wake staggered so that the wakes spread evenly.
void BM_Routines_Sleeping(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int periodFrames = count / kDuePerFrame;
    engine::Engine e;
    const double frame = e.time().realStep();
    // Deadlines half a frame early, so that rounding of the summed frame times cannot move
    // a wake to the next frame.
    const auto owners = startRoutines(e, count, [&](Owner& o, int i) {
        return o.sleeper((i % periodFrames + 0.5) * frame, (periodFrames - 0.5) * frame);
    });
    e.run(periodFrames + 2);
    runFrames(state, e, owners, kDuePerFrame);
    state.counters["per_call"] = bench::timePerItem(kDuePerFrame);
}
BENCHMARK(BM_Routines_Sleeping)->Arg(kRoutines)->Arg(kDuePerFrame);

} // namespace
