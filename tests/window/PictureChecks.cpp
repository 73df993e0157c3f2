/*
 * Draws the game off screen and measures the result for the picture tests. A world point or a UI
 * path is first turned into a rectangle in pixels, then share or mean reads the captured picture
 * inside it. The rectangles are worked out for the size of the one shared view, so they fit
 * pictures captured from that view.
 */
#include "PictureChecks.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

namespace window_test {

app::OffscreenView& view() {
    // The lambda runs once, at the first call. A failure there ends the whole program, because
    // there would be no view to return a reference to.
    static std::unique_ptr<app::OffscreenView> view = [] {
        const char* content = std::getenv("CARCRASH_CONTENT");
        std::string problem;
        auto v =
            app::OffscreenView::open(content != nullptr ? content : "content", 640, 360, problem);
        if (!v) {
            ADD_FAILURE() << "no picture can be drawn: " << problem;
            std::abort();
        }
        return v;
    }();
    return *view;
}

std::optional<render::ScreenRect> around(const engine::Engine& engine, engine::Vector3 world,
                                         float halfSide) {
    // The camera is read from the scene at each call, so a rectangle goes out of date when the
    // camera moves.
    const auto list = render::SceneDrawList::read(engine);
    const float w = static_cast<float>(view().width()), h = static_cast<float>(view().height());
    const glm::vec4 clip = list.camera.projection(w / h) * list.camera.view() *
                           glm::vec4(world.x, world.y, world.z, 1);
    if (clip.w <= 0) {
        return std::nullopt;
    }
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * w;
    // Clip coordinates run from -1 to 1 with y upwards, while picture rows count from the top. On
    // a 640 by 360 picture, 0.5 in both gives x 480 and y 90.
    const float y = (1 - (clip.y / clip.w * 0.5f + 0.5f)) * h;
    return render::ScreenRect{x - halfSide, y - halfSide, 2 * halfSide, 2 * halfSide};
}

namespace {
// Clamping to the picture means that a rectangle wholly outside it calls f for no pixel.
template <class F> void forPixels(const render::Picture& p, const render::ScreenRect& r, F f) {
    const int x0 = std::max(0, static_cast<int>(r.x));
    const int y0 = std::max(0, static_cast<int>(r.y));
    const int x1 = std::min(p.width(), static_cast<int>(r.x + r.width));
    const int y1 = std::min(p.height(), static_cast<int>(r.y + r.height));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            f(p.at(x, y));
        }
    }
}
} // namespace

double share(const render::Picture& picture, const render::ScreenRect& rect,
             const std::function<bool(render::Rgba)>& test) {
    int all = 0, hits = 0;
    forPixels(picture, rect, [&](render::Rgba p) {
        ++all;
        hits += test(p) ? 1 : 0;
    });
    return all == 0 ? 0 : static_cast<double>(hits) / all;
}

render::Rgba mean(const render::Picture& picture, const render::ScreenRect& rect) {
    long r = 0, g = 0, b = 0, n = 0;
    forPixels(picture, rect, [&](render::Rgba p) {
        r += p.r;
        g += p.g;
        b += p.b;
        ++n;
    });
    // With no pixels the sums are zero, and dividing by 1 then gives opaque black.
    n = std::max(n, 1L);
    return {static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
            static_cast<std::uint8_t>(b / n), 255};
}

render::ScreenRect rectOf(const engine::Engine& engine, const char* path) {
    const engine::GameObject* o = engine.scenes().activeScene().find(path);
    EXPECT_NE(o, nullptr) << path;
    const auto rect = o != nullptr
                          ? render::ScreenLayout(view().width(), view().height()).rectOf(*o)
                          : std::nullopt;
    EXPECT_TRUE(rect.has_value()) << path << " has no layout";
    // A missing object or layout is recorded as a failure, but the test goes on with an empty
    // rectangle.
    return rect.value_or(render::ScreenRect{});
}

} // namespace window_test
