/*
 * Draws game frames into an offscreen target of fixed size and reads them back as pictures. A
 * hidden window supplies the OpenGL context, and each capture binds the target, draws through the
 * view and then reads the pixels.
 */
#include "app/window/OffscreenView.hpp"

namespace app {

std::unique_ptr<OffscreenView> OffscreenView::open(const std::filesystem::path& contentDir,
                                                   int width, int height, std::string& error) {
    auto window = GlWindow::open({width, height, false, true}, error);
    if (!window) {
        return nullptr;
    }
    return std::unique_ptr<OffscreenView>(
        new OffscreenView(std::move(window), contentDir, width, height));
}

// The window comes first so that its context exists before the target and view are built, and
// outlives them.
OffscreenView::OffscreenView(std::unique_ptr<GlWindow> window,
                             const std::filesystem::path& contentDir, int width, int height)
    : window_(std::move(window)), target_(width, height), view_(contentDir) {}

render::Picture OffscreenView::capture(const engine::Engine& engine, ViewInput* input) {
    target_.bind();
    ViewInput got = view_.draw(engine, width(), height(), 1.0f / 60.0f, Hud{});
    if (input != nullptr) {
        *input = std::move(got);
    }
    return render::Picture::readFramebuffer(width(), height());
}

} // namespace app
