// Frame dispatch: the engine's visit of 10,000 components with per-frame work against a plain
// loop of virtual calls over the same components, and against its visit of 100,000; a frame of
// 10,000 components without per-frame work against an empty frame.

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/Figures.hpp"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int kComponents = 10'000;

/// The hook made public, so that the reference loop calls it as the engine does: virtually.
class Visited : public engine::Component {
public:
    using engine::Component::everyFrame;
};

/// Trivial per-frame work.
class Ticker : public Visited {
public:
    std::string_view typeName() const override { return "Ticker"; }
    void everyFrame() override { ++ticks_; }

private:
    std::uint64_t ticks_ = 0;
};

/// No per-frame work: visited in its first frame, then dropped.
class Idle : public engine::Component {
public:
    std::string_view typeName() const override { return "Idle"; }
};

/// Creates `count` objects carrying one T each, and runs the frames that bring them past
/// their first frame.
template <class T> std::vector<T*> populate(engine::Engine& e, int count) {
    std::vector<T*> components;
    components.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        components.push_back(&e.createObject("object " + std::to_string(i)).addComponent<T>());
    }
    e.run(2);
    return components;
}

void BM_Frame_EveryFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine e;
    populate<Ticker>(e, count);
    for (auto _ : state) {
        e.step();
    }
    state.counters["per_call"] = bench::timePerItem(count);
}
BENCHMARK(BM_Frame_EveryFrame)->Arg(kComponents)->Arg(10 * kComponents);

void BM_Frame_VirtualCalls(benchmark::State& state) {
    engine::Engine e;
    const std::vector<Ticker*> tickers = populate<Ticker>(e, kComponents);
    const std::vector<Visited*> visited(tickers.begin(), tickers.end());
    for (auto _ : state) {
        for (Visited* v : visited) {
            v->everyFrame();
        }
        benchmark::ClobberMemory();
    }
    state.counters["per_call"] = bench::timePerItem(kComponents);
}
BENCHMARK(BM_Frame_VirtualCalls);

void BM_Frame_NoEveryFrame(benchmark::State& state) {
    engine::Engine e;
    populate<Idle>(e, kComponents);
    for (auto _ : state) {
        e.step();
    }
}
BENCHMARK(BM_Frame_NoEveryFrame);

void BM_Frame_Empty(benchmark::State& state) {
    engine::Engine e;
    e.run(2);
    for (auto _ : state) {
        e.step();
    }
}
BENCHMARK(BM_Frame_Empty);

} // namespace
