#pragma once

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace app {

/// A window's place on the desktop and its size, in screen points.
struct WindowPlacement {
    int x = 0, y = 0, width = 1280, height = 720;
    bool operator==(const WindowPlacement&) const = default;
};

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Never shown: for pictures drawn off screen.
    bool hidden = false;
    /// The size was chosen by the player (`--size`): a remembered size does not replace it.
    bool sizeChosen = false;
};

/// An SDL2 window with an OpenGL 3.3 core context (functions through libepoxy), current on
/// this thread for the window's life, swapping with the display's refresh (vsync) when it can.
/// Owns SDL's video system while it lives, so only one exists at a time.
class GlWindow {
public:
    /// Opens the window; null with `error` saying why (no display, no OpenGL 3.3) when it
    /// cannot.
    static std::unique_ptr<GlWindow> open(const WindowOptions& options, std::string& error);
    /// Every message SDL logs (for the window, the sound card or gamepads) goes to `message`,
    /// with its text, instead of to the error stream as a raw line; so does each line that the
    /// display's libraries and the OpenGL driver write straight to the error stream while a
    /// window opens (given once it has opened or failed to). `message` must outlive SDL's use;
    /// it is called on whichever thread SDL logs on.
    static void routeSdlMessages(std::function<void(const std::string&)> message);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    /// The size of the drawable area, in pixels.
    int width() const;
    int height() const;
    /// Shows the frame drawn since the last swap.
    void swap();
    /// Whether the window's place and size are the player's to keep: a window on screen whose
    /// size was not chosen on the command line.
    bool restorable() const { return restorable_; }
    /// Where the window stands on the desktop and its size (as it was before it filled the
    /// screen).
    WindowPlacement placement() const;
    /// Fills the screen, or goes back to the window it was.
    void setFullscreen(bool fullscreen);
    SDL_Window* sdl() const { return window_; }

private:
    GlWindow(SDL_Window* window, void* context, bool restorable)
        : window_(window), context_(context), restorable_(restorable) {}
    SDL_Window* window_;
    void* context_;
    bool restorable_;
    WindowPlacement windowed_; // the window's place before it filled the screen
};

} // namespace app
