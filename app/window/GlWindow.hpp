#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace app {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Never shown: for pictures drawn off screen.
    bool hidden = false;
};

/// An SDL2 window with an OpenGL 3.3 core context (functions through libepoxy), current on
/// this thread for the window's life, swapping with the display's refresh (vsync) when it can.
/// Owns SDL's video system while it lives, so only one exists at a time.
class GlWindow {
public:
    /// Opens the window; null with `error` saying why (no display, no OpenGL 3.3) when it
    /// cannot.
    static std::unique_ptr<GlWindow> open(const WindowOptions& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// The size of the drawable area, in pixels.
    int width() const;
    int height() const;
    /// Shows the frame drawn since the last swap.
    void swap();
    SDL_Window* sdl() const { return window_; }

private:
    GlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}
    SDL_Window* window_;
    void* context_;
};

} // namespace app
