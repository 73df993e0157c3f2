// The whole game: the bundled level "Sehir" as the program plays it (content read and
// installed, the ads SDK, the chosen car spawned), with 200 more traffic cars driving over the
// road, triggers, the radio un-muted and the UI live, for 600 headless frames (10 s of game
// at 60 frames per second). Each iteration is one whole run; each frame is timed alone.
//
// Figures: the median and the worst frame, the peak of the heap during the run (the content
// and the engine included), the process's peak resident memory, and how many times faster
// than real time the run went.

#include "game/GameComponents.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/scenedata/ContentLoader.hpp"
#include "platform/scenedata/EngineComponents.hpp"
#include "platform/scenedata/PackageComponents.hpp"
#include "platform/scenedata/Registry.hpp"
#include "support/HeapCount.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kFrames = 600;
constexpr int kLanes = 4;
constexpr int kCarsPerLane = 50; // 200 traffic cars
constexpr float kLaneX[kLanes] = {-6, -3, 3, 6};
constexpr float kFirstCarZ = 15;
constexpr float kCarSpacing = 6;

/// The bundled content, read once with every registration the program makes.
class BundledGame {
public:
    BundledGame() {
        scenedata::registerEngineComponents(registry_);
        scenedata::registerPackageComponents(registry_);
        game::registerGameComponents(registry_);
        auto result = scenedata::loadContent(CARCRASH_CONTENT_DIR, registry_);
        if (!result.content) {
            error_ = result.faults.empty() ? "content refused" : result.faults.front().text();
        }
        content_ = std::move(result.content);
    }

    static const BundledGame& instance() {
        static const BundledGame game;
        return game;
    }

    /// Null, with `error` set, when the content was refused.
    const std::shared_ptr<const scenedata::Content>& content() const { return content_; }
    const std::string& error() const { return error_; }

private:
    scenedata::Registry registry_;
    std::shared_ptr<const scenedata::Content> content_;
    std::string error_;
};

/// Starts the game in the level with its traffic and the radio playing; throws when the level
/// is not as this benchmark expects it.
std::unique_ptr<engine::Engine> startLevel(const std::shared_ptr<const scenedata::Content>& c) {
    game::resetSharedStatics();
    auto e = std::make_unique<engine::Engine>();
    scenedata::install(c, *e);
    e->addService<ads::AdsSdk>();
    if (!e->scenes().loadScene("Sehir")) {
        throw std::runtime_error("the build has no scene Sehir");
    }
    e->run(3); // the swap, then the level's first frames
    const engine::TemplateRef traffic = c->findTemplate("TrafficCar");
    if (!traffic) {
        throw std::runtime_error("the content has no template TrafficCar");
    }
    for (int lane = 0; lane < kLanes; ++lane) {
        // Left lanes drive away from the player, right lanes towards it.
        const auto rotation = engine::Quaternion::euler(0, kLaneX[lane] < 0 ? 0 : 180, 0);
        for (int i = 0; i < kCarsPerLane; ++i) {
            e->instantiate(*traffic,
                           {kLaneX[lane], 0, kFirstCarZ + kCarSpacing * static_cast<float>(i)},
                           rotation);
        }
    }
    engine::GameObject* mute = e->scenes().activeScene().find("Canvas/Mute");
    engine::Button* button = mute != nullptr ? mute->getComponent<engine::Button>() : nullptr;
    if (button == nullptr || !button->click()) {
        throw std::runtime_error("no clickable button at Canvas/Mute");
    }
    engine::GameObject* radio = e->scenes().activeScene().find("Radio");
    auto* music = radio != nullptr ? radio->getComponent<engine::AudioSource>() : nullptr;
    if (music == nullptr || !music->isPlaying()) {
        throw std::runtime_error("the radio does not play after un-muting");
    }
    return e;
}

void BM_Game_Sehir(benchmark::State& state) {
    const BundledGame& bundled = BundledGame::instance();
    if (!bundled.content()) {
        state.SkipWithError(bundled.error().c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> medians, worsts;
    double wall = 0, played = 0;
    std::int64_t peakHeap = 0;
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::HeapCount::resetPeak();
        std::unique_ptr<engine::Engine> e;
        try {
            e = startLevel(bundled.content());
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
        const double startTime = e->time().realTime();
        std::vector<double> frames;
        frames.reserve(kFrames);
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) {
            const auto begin = Clock::now();
            e->step();
            frames.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
        }
        state.PauseTiming();
        played += e->time().realTime() - startTime;
        objects = e->objectCount();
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
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_Game_Sehir)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
