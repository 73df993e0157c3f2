// Rendering: a frame of the bundled level "Sehir" with 200 more traffic cars, drawn at 1280 x
// 720 off screen (Mesa's software OpenGL where no other driver is there): the draw list kept
// from the frame before brought up to date, the shadow pass, one instanced draw per mesh,
// material and level of detail, the particles, the multisampled picture resolved, and
// glFinish. The reference draws the same list, read once
// before the loop, with the same renderer: the same meshes, shaders and shadow pass from a
// bare loop, so the ratio is what reading the scene and keeping the draw list cost.
//
// The window row plays the bundled level as the window does (its own traffic, no more), each
// frame an engine frame, the picture with its screens and a swap, with every thread of the
// process on two cores: the frames per second from the swap-to-swap times.
//
// Figures: the time of one drawn frame (wall clock: the driver works on its own threads), the
// draw calls, the distinct mesh-and-material pairs drawn (each level of detail of a mesh a mesh
// of its own), the shapes, the triangles of the picture and of the shadow pass, and the live
// particles drawn.

#include "app/window/GameView.hpp"
#include "app/window/GlWindow.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/OffscreenTarget.hpp"
#include "platform/render/SceneDrawList.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "support/SehirLevel.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <dirent.h>
#include <epoxy/gl.h>
#include <memory>
#include <sched.h>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

/// A hidden window for its OpenGL context and a 1280 x 720 target, made once.
struct Canvas {
    std::unique_ptr<app::GlWindow> window;
    std::unique_ptr<render::OffscreenTarget> target;
    std::string error;

    static Canvas& instance() {
        static Canvas canvas = [] {
            Canvas c;
            c.window = app::GlWindow::open({kWidth, kHeight, false, true}, c.error);
            if (c.window) {
                c.target = std::make_unique<render::OffscreenTarget>(kWidth, kHeight);
            }
            return c;
        }();
        return canvas;
    }
};

/// Seconds of CPU the whole process has used, the driver's threads included.
double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Seconds of wall clock per iteration, and of CPU over all threads, as counters.
template <class F> void timeFrames(benchmark::State& state, F drawOne) {
    using Clock = std::chrono::steady_clock;
    double seconds = 0, cpu = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        const double cpuBegin = processSeconds();
        drawOne();
        glFinish();
        seconds += std::chrono::duration<double>(Clock::now() - begin).count();
        cpu += processSeconds() - cpuBegin;
    }
    state.counters["frame"] = seconds / static_cast<double>(state.iterations());
    state.counters["frame_cpu"] = cpu / static_cast<double>(state.iterations());
}

/// The level (with 200 more traffic cars unless `bare`) after a second of driving, or null with
/// the benchmark skipped (also when there is no window to draw in).
std::unique_ptr<engine::Engine> level(benchmark::State& state, bool bare = false) {
    if (const Canvas& canvas = Canvas::instance(); !canvas.window) {
        state.SkipWithError(canvas.error.c_str());
        return nullptr;
    }
    const bench::BundledGame& bundled = bench::BundledGame::instance();
    if (!bundled.content()) {
        state.SkipWithError(bundled.error().c_str());
        return nullptr;
    }
    try {
        auto e = bare ? bench::startSehir(bundled.content())
                      : bench::startSehirWithTraffic(bundled.content());
        e->run(60); // the traffic under way
        return e;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
}

/// The level's frames drawn with those settings.
void drawSehir(benchmark::State& state, render::RenderSettings settings) {
    Canvas& canvas = Canvas::instance();
    const std::unique_ptr<engine::Engine> e = level(state);
    if (!e) {
        return;
    }
    canvas.target->bind();
    render::SceneRenderer renderer(settings);
    render::SceneDrawCache drawList;
    render::RenderStats stats;
    timeFrames(state, [&] { stats = renderer.render(drawList.read(*e), kWidth, kHeight); });
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["pairs"] = static_cast<double>(stats.pairs);
    state.counters["calls_per_pair"] = static_cast<double>(stats.drawCalls) /
                                       static_cast<double>(std::max<std::size_t>(stats.pairs, 1));
    state.counters["shapes"] = static_cast<double>(stats.shapes);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["shadow_triangles"] = static_cast<double>(stats.shadowTriangles);
    state.counters["particles"] = static_cast<double>(stats.particles);
}

void BM_Render_Sehir(benchmark::State& state) {
    drawSehir(state, {});
}
BENCHMARK(BM_Render_Sehir)->Unit(benchmark::kMillisecond);

// What multisampling and the shadow map's size cost: {samples, shadow map side}.
void BM_Render_SehirQuality(benchmark::State& state) {
    render::RenderSettings settings;
    settings.samples = static_cast<int>(state.range(0));
    settings.shadowMapSize = static_cast<int>(state.range(1));
    drawSehir(state, settings);
}
BENCHMARK(BM_Render_SehirQuality)
    ->Args({1, 2048})
    ->Args({4, 1024})
    ->Args({1, 1024})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

void BM_Render_SameDraws(benchmark::State& state) {
    Canvas& canvas = Canvas::instance();
    const std::unique_ptr<engine::Engine> e = level(state);
    if (!e) {
        return;
    }
    canvas.target->bind();
    render::SceneRenderer renderer;
    const auto list = render::SceneDrawList::read(*e);
    render::RenderStats stats;
    timeFrames(state, [&] { stats = renderer.render(list, kWidth, kHeight); });
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}
BENCHMARK(BM_Render_SameDraws)->Unit(benchmark::kMillisecond);

/// Every thread of the process on the first two cores while it lives (the driver's threads
/// included), then back on all of them.
class TwoCores {
public:
    TwoCores() {
        CPU_ZERO(&all_);
        sched_getaffinity(0, sizeof all_, &all_);
        cpu_set_t two;
        CPU_ZERO(&two);
        for (int cpu = 0, n = 0; cpu < CPU_SETSIZE && n < 2; ++cpu) {
            if (CPU_ISSET(cpu, &all_)) {
                CPU_SET(cpu, &two);
                ++n;
            }
        }
        apply(two);
    }
    ~TwoCores() { apply(all_); }
    TwoCores(const TwoCores&) = delete;
    TwoCores& operator=(const TwoCores&) = delete;

private:
    static void apply(const cpu_set_t& set) {
        DIR* tasks = opendir("/proc/self/task");
        if (tasks == nullptr) {
            sched_setaffinity(0, sizeof set, &set);
            return;
        }
        while (const dirent* task = readdir(tasks)) {
            if (task->d_name[0] != '.') {
                sched_setaffinity(std::atoi(task->d_name), sizeof set, &set);
            }
        }
        closedir(tasks);
    }
    cpu_set_t all_;
};

void BM_Window_Sehir(benchmark::State& state) {
    Canvas& canvas = Canvas::instance();
    const std::unique_ptr<engine::Engine> e = level(state, true);
    if (!e) {
        return;
    }
    app::GameView view(CARCRASH_CONTENT_DIR);
    const TwoCores pinned;
    using Clock = std::chrono::steady_clock;
    std::vector<double> frames;
    auto last = Clock::now();
    const double cpuBegin = processSeconds();
    for (auto _ : state) {
        e->run(1);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        view.draw(*e, canvas.window->width(), canvas.window->height(), 1.0f / 60.0f, app::Hud{});
        canvas.window->swap();
        const auto now = Clock::now();
        frames.push_back(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    if (frames.size() > 1) {
        frames.erase(frames.begin()); // from before the first frame
        std::sort(frames.begin(), frames.end());
        const double median = frames[frames.size() / 2];
        state.counters["swap_to_swap"] = median;
        state.counters["fps"] = 1 / median;
    }
    state.counters["frame_cpu"] = (processSeconds() - cpuBegin) /
                                  static_cast<double>(std::max<std::size_t>(frames.size(), 1));
    state.counters["triangles"] = static_cast<double>(view.stats().triangles);
    state.counters["shadow_triangles"] = static_cast<double>(view.stats().shadowTriangles);
}
BENCHMARK(BM_Window_Sehir)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
