#pragma once

#include "app/window/GameView.hpp"
#include "app/window/GlWindow.hpp"
#include "platform/render/OffscreenTarget.hpp"
#include "platform/render/Picture.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace app {

/// Pictures of what the player sees, drawn at a fixed size in a window that never shows.
class OffscreenView {
public:
    /// Null with `error` set when no window or OpenGL 3.3 context can be had.
    static std::unique_ptr<OffscreenView> open(const std::filesystem::path& contentDir, int width,
                                               int height, std::string& error);

    /// Draws the engine's frame as it is now, with the pointer where `setPointer` put it, and
    /// returns the picture. `input`, when given, gets what the pointer did.
    render::Picture capture(const engine::Engine& engine, ViewInput* input = nullptr);
    GameView& view() { return view_; }
    /// The window it draws in, which never shows.
    GlWindow& window() { return *window_; }
    int width() const { return target_.width(); }
    int height() const { return target_.height(); }

private:
    OffscreenView(std::unique_ptr<GlWindow> window, const std::filesystem::path& contentDir,
                  int width, int height);

    std::unique_ptr<GlWindow> window_;
    render::OffscreenTarget target_;
    GameView view_;
};

} // namespace app
