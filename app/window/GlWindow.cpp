#include "app/window/GlWindow.hpp"

#include "platform/engine/ErrorStreamCapture.hpp"
#include "platform/render/Gl.hpp"

#include <SDL.h>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace app {

namespace {

// A driver that shows nothing, which SDL falls back to when it finds no display.
bool showsNothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// Where SDL's messages go, when the program routes them (routeSdlMessages).
std::function<void(const std::string&)>& routedMessages() {
    static std::function<void(const std::string&)> routed;
    return routed;
}

// While it lives, the lines the display's libraries and the OpenGL driver write straight to
// the error stream (libwayland's complaint about XDG_RUNTIME_DIR, the driver's warnings) are
// held, and given to the routed messages at its end; nothing is held when none are routed.
class RoutedStart {
public:
    RoutedStart() {
        if (routedMessages()) {
            capture_.emplace();
        }
    }
    ~RoutedStart() {
        if (!capture_) {
            return;
        }
        for (const std::string& line : capture_->finish()) {
            if (!line.empty()) {
                routedMessages()(line);
            }
        }
    }
    RoutedStart(const RoutedStart&) = delete;
    RoutedStart& operator=(const RoutedStart&) = delete;

private:
    std::optional<engine::ErrorStreamCapture> capture_;
};

} // namespace

std::unique_ptr<GlWindow> GlWindow::open(const WindowOptions& options, std::string& error) {
    // Fingers are the touch controls' or the pointer's, told apart by the window loop: SDL makes
    // no mouse of them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
#ifdef __EMSCRIPTEN__
    const bool display = true; // the page's canvas
#else
    const bool display = std::getenv("DISPLAY") != nullptr ||
                         std::getenv("WAYLAND_DISPLAY") != nullptr ||
                         std::getenv("SDL_VIDEODRIVER") != nullptr;
#endif
    if (!display) {
        // A window nobody sees needs no display: SDL's offscreen driver (EGL) serves, without
        // the other drivers' complaints about the display that is not there. A window to be
        // seen would play on unseen, with no way to close it but a signal.
        if (!options.hidden) {
            error = "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // SIGTERM, SIGINT and SIGHUP are the program's (StopRequest.hpp), never SDL's quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const RoutedStart start;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (!options.hidden && showsNothing(SDL_GetCurrentVideoDriver()) &&
        std::getenv("SDL_VIDEODRIVER") == nullptr) {
        error = "cannot open a window: no display can be reached";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3); // WebGL 2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    if (options.fullscreen && !options.hidden) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* window =
        SDL_CreateWindow("carcrash", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, flags);
    if (window == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error =
            std::string("cannot create an ") + render::kContextName + " context: " + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
#ifndef __EMSCRIPTEN__
    if (epoxy_gl_version() < 33) {
        error = "cannot create an OpenGL 3.3 core context: the driver offers only OpenGL " +
                std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
#endif
    SDL_GL_SetSwapInterval(1);
    return std::unique_ptr<GlWindow>(
        new GlWindow(window, context, !options.hidden && !options.sizeChosen));
}

GlWindow::~GlWindow() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int GlWindow::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlWindow::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void GlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

WindowPlacement GlWindow::placement() const {
    WindowPlacement p;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (full) {
        return windowed_;
    }
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    return p;
}

void GlWindow::setFullscreen(bool fullscreen) {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (full == fullscreen || (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN) != 0) {
        return;
    }
    if (fullscreen) {
        windowed_ = placement();
    }
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GlWindow::routeSdlMessages(std::function<void(const std::string&)> message) {
    routedMessages() = std::move(message);
    SDL_LogSetOutputFunction(
        [](void*, int, SDL_LogPriority, const char* text) {
            routedMessages()(text != nullptr ? text : "");
        },
        nullptr);
}

} // namespace app
