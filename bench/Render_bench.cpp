// Rendering: a frame of the bundled level "Sehir" with 200 more traffic cars, drawn at 1280 x
// 720 off screen (Mesa's software OpenGL where no other driver is there): the scene read after
// the frame, one instanced draw per shape and material, the particles, and glFinish. The
// reference draws an empty scene and the same number of boxes in one instanced call from a
// bare loop, the least any renderer of those shapes could do.
//
// Figures: the time of one drawn frame (wall clock: the driver works on its own threads), the
// draw calls, the distinct shape-and-material pairs of the picture, the shapes and the live
// particles drawn.

#include "app/window/GlWindow.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/GlProgram.hpp"
#include "platform/render/GpuMeshes.hpp"
#include "platform/render/OffscreenTarget.hpp"
#include "platform/render/SceneDrawList.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/render/ShapeMeshes.hpp"
#include "support/SehirLevel.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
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

/// Seconds of wall clock per iteration, as a counter.
template <class F> void timeFrames(benchmark::State& state, F drawOne) {
    using Clock = std::chrono::steady_clock;
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        drawOne();
        glFinish();
        seconds += std::chrono::duration<double>(Clock::now() - begin).count();
    }
    state.counters["frame"] = seconds / static_cast<double>(state.iterations());
}

/// The level with its traffic after a second of driving, or null with the benchmark skipped
/// (also when there is no window to draw in).
std::unique_ptr<engine::Engine> level(benchmark::State& state) {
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
        auto e = bench::startSehirWithTraffic(bundled.content());
        e->run(60); // the traffic under way
        return e;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
}

void BM_Render_Sehir(benchmark::State& state) {
    Canvas& canvas = Canvas::instance();
    const std::unique_ptr<engine::Engine> e = level(state);
    if (!e) {
        return;
    }
    canvas.target->bind();
    render::SceneRenderer renderer;
    render::RenderStats stats;
    std::size_t pairs = 0;
    timeFrames(state, [&] {
        const auto list = render::SceneDrawList::read(*e);
        stats = renderer.render(list, kWidth, kHeight);
        pairs = list.opaque.size() + list.transparent.size() + (list.particles.empty() ? 0 : 1);
    });
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["calls_per_pair"] = static_cast<double>(stats.drawCalls) / pairs;
    state.counters["shapes"] = static_cast<double>(stats.shapes);
    state.counters["particles"] = static_cast<double>(stats.particles);
}
BENCHMARK(BM_Render_Sehir)->Unit(benchmark::kMillisecond);

// The program puts the GLSL version line before them.
constexpr const char* kBoxVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 2) in mat4 model;
uniform mat4 viewProjection;
void main() { gl_Position = viewProjection * model * vec4(position, 1.0); }
)";
constexpr const char* kBoxFragment = R"(
out vec4 fragment;
void main() { fragment = vec4(0.8, 0.2, 0.2, 1.0); }
)";

void BM_Render_Boxes(benchmark::State& state) {
    Canvas& canvas = Canvas::instance();
    const std::unique_ptr<engine::Engine> e = level(state);
    if (!e) {
        return;
    }
    const std::size_t count = render::SceneDrawList::read(*e).shapeCount();
    // The boxes in rows over the ground in front of the camera, as the cars stand.
    std::vector<glm::mat4> models;
    for (std::size_t i = 0; i < count; ++i) {
        const float x = static_cast<float>(i % 8) * 2 - 7, z = static_cast<float>(i / 8) + 5;
        models.push_back(glm::scale(glm::translate(glm::mat4(1), {x, 0.5f, z}), {1.5f, 1, 2}));
    }
    canvas.target->bind();
    render::GlProgram program(kBoxVertex, kBoxFragment);
    GLuint instances = 0;
    glGenBuffers(1, &instances);
    {
        render::GpuMeshes meshes(instances);
        const engine::Mesh& box = render::ShapeMeshes::of(engine::MeshShape::Box);
        const glm::mat4 viewProjection =
            glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 600.0f) *
            glm::lookAtLH(glm::vec3(0, 3.5f, -9), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0));
        timeFrames(state, [&] {
            glViewport(0, 0, kWidth, kHeight);
            glClearColor(0.5f, 0.7f, 0.9f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            program.use();
            glUniformMatrix4fv(program.uniform("viewProjection"), 1, GL_FALSE,
                               glm::value_ptr(viewProjection));
            const int indices = meshes.bind(box, 0);
            glBindBuffer(GL_ARRAY_BUFFER, instances);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(models.size() * sizeof(glm::mat4)), models.data(),
                         GL_STREAM_DRAW);
            glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(models.size()));
        });
    }
    glDeleteBuffers(1, &instances);
    state.counters["boxes"] = static_cast<double>(count);
}
BENCHMARK(BM_Render_Boxes)->Unit(benchmark::kMillisecond);

} // namespace
