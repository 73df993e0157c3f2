// Find by tag: lookups among 100,000 objects against the same lookups among 100. Each round
// looks up a tag carried by one object (created last), a tag carried by 1% of the objects, and
// a tag that nobody carries; every other object is untagged. The objects sit in groups of at
// most 1,000 children under untagged roots, as a scene's would.

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/Figures.hpp"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void BM_FindWithTag(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    constexpr int kGroupSize = 1'000;
    engine::Engine e;
    engine::GameObject* group = nullptr;
    for (int i = 0; i < count - 1; ++i) {
        if (i % kGroupSize == 0) {
            group = &e.createObject("group " + std::to_string(i / kGroupSize));
        }
        auto& o = group->createChild("object " + std::to_string(i));
        if (i % 100 == 0) {
            o.setTag("Enemy");
        }
    }
    e.createObject("player").setTag("Player");
    e.run(2);
    if (e.findWithTag("Player") == nullptr || e.findWithTag("Enemy") == nullptr) {
        state.SkipWithError("the tagged objects are not found");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.findWithTag("Player"));
        benchmark::DoNotOptimize(e.findWithTag("Enemy"));
        benchmark::DoNotOptimize(e.findWithTag("Finish"));
    }
    state.counters["per_lookup"] = bench::timePerItem(3);
}
BENCHMARK(BM_FindWithTag)->Arg(100'000)->Arg(100);

} // namespace
