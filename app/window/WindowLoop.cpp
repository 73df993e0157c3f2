#include "app/window/WindowLoop.hpp"

#include "app/console/CommandInterpreter.hpp"
#include "app/console/ScenarioRunner.hpp"
#include "app/window/ScreenActions.hpp"
#include "platform/engine/Engine.hpp"

#include <SDL.h>
#include <algorithm>
#include <epoxy/gl.h>

namespace app {

namespace {

std::optional<engine::Key> keyOf(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<engine::Key>(static_cast<int>(engine::Key::Digit0) + (code - SDLK_0));
    }
    switch (code) {
    case SDLK_SPACE:
        return engine::Key::Space;
    case SDLK_RETURN:
        return engine::Key::Enter;
    case SDLK_UP:
        return engine::Key::Up;
    case SDLK_DOWN:
        return engine::Key::Down;
    case SDLK_LEFT:
        return engine::Key::Left;
    case SDLK_RIGHT:
        return engine::Key::Right;
    case SDLK_LSHIFT:
        return engine::Key::LeftShift;
    default:
        return std::nullopt;
    }
}

} // namespace

WindowLoop::WindowLoop(GlWindow& window, GameSession& session, CommandInterpreter& interpreter,
                       const std::filesystem::path& contentDir)
    : window_(window), session_(session), interpreter_(interpreter), view_(contentDir) {}

int WindowLoop::watchScript(std::istream& script, const std::string& fileName) {
    const auto draw = [this] {
        if (!closing_) {
            pollEvents();
            drawFrame(session_.engine().time().realStep(), false);
        }
    };
    engine::Connection drawEachFrame = session_.engine().frameEnded().connect(draw);
    // A `restart` in the script starts a new engine: its frames are shown too.
    const engine::Connection restarts = session_.onRestart(
        [&](engine::Engine& engine) { drawEachFrame = engine.frameEnded().connect(draw); });
    return runScenario(interpreter_, script, fileName);
}

void WindowLoop::run() {
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!closing_) {
        pollEvents();
        const Uint64 now = SDL_GetPerformanceCounter();
        const double seconds = std::clamp(static_cast<double>(now - last) / ticks,
                                          kShortestFrameStep, kLongestFrameStep);
        last = now;
        drive();
        // The sound output, if any, hears the frame inside its audio phase.
        act(PlayerAction::Step{seconds});
        drawFrame(seconds, true);
    }
}

void WindowLoop::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            closing_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            if (event.key.keysym.sym == SDLK_ESCAPE) {
                closing_ = closing_ || down;
            } else if (event.key.keysym.sym == SDLK_F3) {
                showFps_ = showFps_ != (down && event.key.repeat == 0);
            } else if (const auto key = keyOf(event.key.keysym.sym); key && event.key.repeat == 0) {
                act(down ? PlayerAction(PlayerAction::KeyDown{*key})
                         : PlayerAction(PlayerAction::KeyUp{*key}));
            }
            break;
        }
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int windowWidth = 0, windowHeight = 0;
            SDL_GetWindowSize(window_.sdl(), &windowWidth, &windowHeight);
            const float sx =
                windowWidth > 0 ? static_cast<float>(window_.width()) / windowWidth : 1;
            const float sy =
                windowHeight > 0 ? static_cast<float>(window_.height()) / windowHeight : 1;
            const bool motion = event.type == SDL_MOUSEMOTION;
            if (!motion && event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            Pointer p = pointers_.empty() ? pointer_ : pointers_.back();
            p.x = static_cast<float>(motion ? event.motion.x : event.button.x) * sx;
            p.y = static_cast<float>(motion ? event.motion.y : event.button.y) * sy;
            const bool down = motion ? p.down : event.type == SDL_MOUSEBUTTONDOWN;
            // A press and its release within one frame still reach two frames.
            if (pointers_.empty() || down != p.down) {
                p.down = down;
                pointers_.push_back(p);
            } else {
                pointers_.back() = p;
            }
            break;
        }
        default:
            break;
        }
    }
}

void WindowLoop::drive() {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const auto held = [keys](SDL_Scancode a, SDL_Scancode b) {
        return keys[a] != 0 || keys[b] != 0 ? 1.0f : 0.0f;
    };
    const float throttle =
        held(SDL_SCANCODE_UP, SDL_SCANCODE_W) - held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S);
    const float steer =
        held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A);
    act(PlayerAction::Drive{throttle, steer});
}

void WindowLoop::act(const PlayerAction& action) {
    if (recorder_ != nullptr) {
        recorder_->action(session_.engine(), action);
    }
    // Keys and frames are always carried out; the held driving keys drive the car a level
    // placed, and in the garage, or with no car, they do nothing.
    std::string ignored;
    apply(session_, action, ignored);
}

void WindowLoop::drawFrame(double seconds, bool takeInput) {
    fps_ = fps_ <= 0 ? 1.0 / seconds : fps_ * 0.95 + (1.0 / seconds) * 0.05;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!pointers_.empty()) {
        pointer_ = pointers_.front();
        pointers_.pop_front();
    }
    view_.setPointer(pointer_.x, pointer_.y, pointer_.down);
    const ViewInput input = view_.draw(session_.engine(), window_.width(), window_.height(),
                                       static_cast<float>(seconds), Hud{showFps_ ? fps_ : -1.0});
    window_.swap();
    showSceneInTitle();
    if (takeInput) {
        carryOut(input);
    }
}

void WindowLoop::carryOut(const ViewInput& input) {
    for (const PlayerAction& action : screenActions(input)) {
        if (recorder_ != nullptr) {
            recorder_->action(session_.engine(), action);
        }
        applyOnScreen(session_, action, interpreter_.printer());
    }
}

void WindowLoop::showSceneInTitle() {
    const std::string& scene = session_.engine().scenes().activeScene().name();
    if (scene != titleScene_) {
        titleScene_ = scene;
        SDL_SetWindowTitle(window_.sdl(), ("carcrash: " + scene).c_str());
    }
}

} // namespace app
