// Teardown without colliders: destroying N root objects with one component each and the frame
// that tears them down, and a scene of N such objects unloaded by the load of an empty scene
// (the frame of the swap), each at 100,000 objects against 10,000. Making the objects is not
// timed.

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

/// Some per-frame work, so that the objects are on the every-frame list as a game's are.
class Ticker : public engine::Component {
public:
    std::string_view typeName() const override { return "Ticker"; }

protected:
    void everyFrame() override { ++ticks_; }

private:
    std::uint64_t ticks_ = 0;
};

void BM_Teardown_Destroy(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<engine::Engine>();
        std::vector<engine::GameObject*> objects;
        for (int i = 0; i < count; ++i) {
            engine::GameObject& o = e->createObject("object " + std::to_string(i));
            o.addComponent<Ticker>();
            objects.push_back(&o);
        }
        e->run(2);
        state.ResumeTiming();
        for (engine::GameObject* o : objects) {
            o->destroy();
        }
        e->step();
        state.PauseTiming();
        if (e->objectCount() != 0) {
            state.SkipWithError("objects are left after the teardown");
        }
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Teardown_Destroy)->Arg(10'000)->Arg(100'000)->Iterations(10);

void BM_Teardown_Unload(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<engine::Engine>();
        e->scenes().setBuildList(
            {{"Full",
              [count](engine::SceneBuilder& scene) {
                  for (int i = 0; i < count; ++i) {
                      scene.addRoot("object " + std::to_string(i)).addComponent<Ticker>();
                  }
              }},
             {"Empty", [](engine::SceneBuilder&) {}}});
        e->scenes().loadScene("Full");
        e->run(3);
        const bool full = e->objectCount() == static_cast<std::size_t>(count);
        state.ResumeTiming();
        e->scenes().loadScene("Empty");
        e->step();
        state.PauseTiming();
        if (!full || e->objectCount() != 0) {
            state.SkipWithError("the scene did not hold its objects, or kept some");
        }
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Teardown_Unload)->Arg(10'000)->Arg(100'000)->Iterations(10);

} // namespace
