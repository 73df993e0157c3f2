// Memory: heap bytes per live object with its transform and one component, counted by this
// program's operator new once the objects are past their first frame (the engine's lists that
// hold them included, with their spare capacity). Objects and components live in the engine's
// pools, which outlive an engine and are shared by all: their blocks count at their size in the
// pool, the pools' unused room does not. The time figure is the creation alone.

#include "platform/engine/BlockPool.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/Figures.hpp"
#include "support/HeapCount.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr int kObjects = 10'000;

/// The heap's live bytes, with the pools' blocks in use in place of their chunks.
std::int64_t liveBytes() {
    std::int64_t bytes = bench::HeapCount::now().liveBytes;
    for (const engine::detail::BlockPool* pool :
         {&engine::detail::componentPool(), &engine::detail::objectPool()}) {
        bytes += static_cast<std::int64_t>(pool->usedBytes()) -
                 static_cast<std::int64_t>(pool->reservedBytes());
    }
    return bytes;
}

class Ticker : public engine::Component {
public:
    std::string_view typeName() const override { return "Ticker"; }

protected:
    void everyFrame() override { ++ticks_; }

private:
    std::uint64_t ticks_ = 0;
};

void BM_Memory_ObjectWithComponent(benchmark::State& state) {
    std::int64_t bytes = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming(); // only the objects' creation is timed
        auto e = std::make_unique<engine::Engine>();
        e->run(2);
        const bench::HeapCount empty = bench::HeapCount::now();
        const std::int64_t emptyBytes = liveBytes();
        state.ResumeTiming();
        for (int i = 0; i < kObjects; ++i) {
            e->createObject("object " + std::to_string(i)).addComponent<Ticker>();
        }
        e->run(2);
        state.PauseTiming();
        const bench::HeapCount full = bench::HeapCount::now();
        bytes += liveBytes() - emptyBytes;
        allocations += full.allocations - empty.allocations;
        e.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_object"] =
        bench::perItem(static_cast<double>(bytes), state.iterations(), kObjects);
    state.counters["allocs_per_object"] =
        bench::perItem(static_cast<double>(allocations), state.iterations(), kObjects);
    state.counters["per_object"] = bench::timePerItem(kObjects);
}
BENCHMARK(BM_Memory_ObjectWithComponent);

} // namespace
