/*
 * Runs the game in its window: a frame takes the input, steps the game and draws it. SDL events
 * become player actions, focus moves, choices on the pause screen or queued pointer states. Player
 * actions pass through `act` or `actOnScreen`, which tell the recorder and change the session;
 * while a script is watched these two only queue, and the next call of `frame` carries the queue
 * out. Preferences are applied at the start and on a change, and saved on a change and at the end.
 * The loop ends through `closing_`.
 */
#include "app/window/WindowLoop.hpp"

#include "app/console/CommandInterpreter.hpp"
#include "app/console/ScenarioRunner.hpp"
#include "app/window/BrowserPage.hpp"
#include "app/window/ScreenActions.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/engine/AudioOutput.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Slider.hpp"
#include "platform/engine/StopRequest.hpp"
#include "platform/engine/StoredSettings.hpp"
#include "platform/render/Gl.hpp"
#include "platform/render/ScreenLayout.hpp"
#include "platform/sound/device/DeviceOutput.hpp"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <imgui.h>
#include <limits>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

namespace {

// Letters and digits are found by their distance from the first one, SDLK_c being A plus 2, so
// engine::Key must keep A to Z and Digit0 to Digit9 in unbroken order. A key without a counterpart
// gives none and is not passed on.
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

/// Says on the error stream (the console, in a browser) what the OpenGL driver refused while
/// drawing a frame of `width` x `height`: a refused draw shows only as a black picture.
void reportGlErrors(int width, int height) {
    // A lost context reports itself once; the bound keeps a broken driver from looping here.
    for (int i = 0; i < 8; ++i) {
        // Each call fetches and clears one recorded error, so the driver is asked again until it
        // has none left.
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) {
            return;
        }
        std::fprintf(stderr, "carcrash: OpenGL error 0x%04x drawing a %dx%d frame\n", error, width,
                     height);
    }
}

/// The focused widget's outline, over everything but the pause screen.
void drawFocusMark(const render::ScreenRect& r) {
    // The gap around the widget is also the line's thickness: a widget 100 high gets 6 pixels, and
    // one 40 high would get 2.4 and is raised to 3.
    const float pad = std::max(3.0f, r.height * 0.06f);
    ImGui::GetForegroundDrawList()->AddRect(ImVec2(r.x - pad, r.y - pad),
                                            ImVec2(r.x + r.width + pad, r.y + r.height + pad),
                                            IM_COL32(250, 200, 40, 255), pad * 2, 0, pad);
}

// The mouse, when it holds a touch control (window --touch on the desktop), counts as a finger.
constexpr std::int64_t kMouseFinger = std::numeric_limits<std::int64_t>::min();

} // namespace

WindowLoop::WindowLoop(GlWindow& window, GameSession& session, CommandInterpreter& interpreter,
                       const std::filesystem::path& contentDir)
    : window_(window), session_(session), interpreter_(interpreter), view_(contentDir) {
    // As on a phone: under a full-screen ad the game stands still and is silent.
    session_.setHeldUnderAds(true);
    std::vector<std::string> problems;
    preferences_ = Preferences::read(session_.engine().settings(), problems);
    for (const std::string& problem : problems) {
        interpreter_.printer().problem("warning", "carcrash: warning: settings: " + problem +
                                                      "; the default is used");
    }
    // A window the command line opened filling the screen stays so.
    preferences_.fullscreen =
        preferences_.fullscreen || (SDL_GetWindowFlags(window_.sdl()) & SDL_WINDOW_FULLSCREEN) != 0;
    // The place is restored before applyPreferences may make the window fill the screen, so it is
    // the window on the desktop that gets it.
    if (preferences_.placement && window_.restorable()) {
        const WindowPlacement& p = *preferences_.placement;
        SDL_SetWindowSize(window_.sdl(), p.width, p.height);
        SDL_SetWindowPosition(window_.sdl(), p.x, p.y);
    }
    applyPreferences();
}

// The script drives the frames, and the window only listens for the end of each. While `watching_`
// is set, what the player does is queued instead of applied, so it cannot disturb the script's
// course.
int WindowLoop::watchScript(std::istream& script, const std::string& fileName) {
    // Drawn after each of the script's frames, from the frame's end, where nothing may change
    // the game: the player's keys and clicks wait until the script has ended.
    const auto draw = [this] {
        if (!closing_) {
            pollEvents(true);
            drawFrame(session_.engine().time().realStep(), false);
        }
        // Asked first, so that a close which came from a stop request does not make another.
        if (closing_ && !engine::stopRequested()) {
            engine::requestStop(); // the script ends with the window
        }
    };
    engine::Connection drawEachFrame = session_.engine().frameEnded().connect(draw);
    // A `restart` in the script starts a new engine: its frames are shown too.
    const engine::Connection restarts = session_.onRestart(
        [&](engine::Engine& engine) { drawEachFrame = engine.frameEnded().connect(draw); });
    watching_ = true;
    const int result = runScenario(interpreter_, script, fileName);
    watching_ = false;
    return result;
}

void WindowLoop::run(std::function<void()> ended) {
    // Kept in a member because in a browser the page's callback calls it, and that receives
    // nothing but the loop's pointer.
    ended_ = std::move(ended);
    // The clock starts here, so the first frame does not count the time spent on loading or on a
    // watched script.
    lastFrame_ = SDL_GetPerformanceCounter();
    BrowserPage::answerWhere([this](std::string_view name) { return where(name); });
    BrowserPage::onClose([this] { closing_ = true; });
#ifdef __EMSCRIPTEN__
    // The browser shows a frame when it is ready for one: the page's frames run the loop, and
    // this never returns (main's frame is kept; what the loop uses lives there or on the heap).
    emscripten_set_main_loop_arg(
        [](void* self) {
            // The page calls a plain function with one untyped pointer, so the loop travels
            // through that argument.
            auto& loop = *static_cast<WindowLoop*>(self);
            if (!loop.frame(loop.sinceLastFrame())) {
                // Cancelled first, so that the page asks for no further frame once the loop has
                // ended. The preferences are saved before `ended_` runs, as on the desktop.
                emscripten_cancel_main_loop();
                loop.savePreferences();
                loop.ended_();
            }
        },
        this, 0, 1);
#else
    while (frame(sinceLastFrame())) {
    }
    savePreferences();
    ended_();
#endif
}

// Ticks divided by the counter's frequency: 16,000 ticks at 1,000,000 a second are 0.016 seconds.
// The clamp keeps a long stall from reaching the game as one huge step. What it cuts off is
// dropped, not carried over, because `lastFrame_` moves on to now.
double WindowLoop::sinceLastFrame() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    const double seconds = std::clamp(static_cast<double>(now - lastFrame_) / ticks,
                                      kShortestFrameStep, kLongestFrameStep);
    lastFrame_ = now;
    return seconds;
}

// Gives places in pixels of the drawable. A touch control is found only while the controls are
// shown, any other name only when it equals a widget's whole path.
std::optional<render::ScreenRect> WindowLoop::where(std::string_view name) const {
    const int width = window_.width(), height = window_.height();
    if (name.starts_with("touch/")) {
        if (!touchControlsShown()) {
            return std::nullopt;
        }
        // In the order of TouchControls::Control, because the index picks the rectangle from the
        // layout.
        constexpr std::string_view kNames[] = {"touch/Left", "touch/Right", "touch/Brake",
                                               "touch/Throttle"};
        const auto rects = TouchControls::layout(width, height);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            if (name == kNames[i]) {
                return rects[i];
            }
        }
        return std::nullopt;
    }
    for (const render::ScreenWidget& w :
         render::screenWidgets(session_.engine(), render::ScreenLayout(width, height))) {
        if (w.path == name) {
            return w.rect;
        }
    }
    return std::nullopt;
}

bool WindowLoop::frame(double seconds) {
    // The exchange empties the queue before the first action runs, so the loop walks a list that
    // no action can change.
    for (const Waiting& w : std::exchange(waiting_, {})) {
        w.onScreen ? actOnScreen(w.action) : act(w.action);
    }
    pollEvents(false);
    // Checked between the input and the step, so a window just closed neither moves the game on
    // nor draws again.
    if (closing_) {
        return false;
    }
    session_.hold(GameSession::HoldReason::Paused, paused()); // silent behind the pause screen
    if (!paused()) {
        // The controls go first, so that this step already moves the car by them.
        drive();
        // The sound output, if any, hears the frame inside its audio phase; under an ad the
        // step moves only the ads SDK's clock.
        act(PlayerAction::Step{seconds});
    }
    drawFrame(seconds, true);
    // Read again, since Quit to desktop is chosen while drawing.
    return !closing_;
}

// With `watching` set, Esc closes the window and the gamepad's presses are not taken. The other
// events are handled as usual, and the actions they lead to wait in the queue.
void WindowLoop::pollEvents(bool watching) {
    closing_ = closing_ || engine::stopRequested(); // a stop signal closes the window
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The gamepads see each event first, and one they take goes no further.
        if (pads_.handle(event)) {
            continue;
        }
        switch (event.type) {
        case SDL_QUIT:
            closing_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (watching && event.key.keysym.sym == SDLK_ESCAPE) {
                // A watched script has no pause: Esc closes the window.
                closing_ = closing_ || event.type == SDL_KEYDOWN;
            } else {
                key(event.key);
            }
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int windowWidth = 0, windowHeight = 0;
            SDL_GetWindowSize(window_.sdl(), &windowWidth, &windowHeight);
            // The mouse is reported in window units, while everything here is laid out in pixels
            // of the drawable. With a window 800 wide and a drawable of 1600 the factor is 2, so x
            // 100 becomes 200. A window of size zero gives 1 instead of a division by zero.
            const float sx =
                windowWidth > 0 ? static_cast<float>(window_.width()) / windowWidth : 1;
            const float sy =
                windowHeight > 0 ? static_cast<float>(window_.height()) / windowHeight : 1;
            const bool motion = event.type == SDL_MOUSEMOTION;
            if (!motion && event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            const float x = static_cast<float>(motion ? event.motion.x : event.button.x) * sx;
            const float y = static_cast<float>(motion ? event.motion.y : event.button.y) * sy;
            const FingerPhase phase = motion                              ? FingerPhase::Move
                                      : event.type == SDL_MOUSEBUTTONDOWN ? FingerPhase::Down
                                                                          : FingerPhase::Up;
            // The touch controls are asked first, and only what they leave moves the pointer. A
            // motion passes no button state, so a held button stays held through a drag.
            if (!touch(kMouseFinger, x, y, phase)) {
                pointTo(x, y, motion ? std::nullopt : std::optional(phase == FingerPhase::Down));
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            touchScreen_ = true; // its levels show the touch controls from now on
            // SDL gives a finger's place as a fraction of the window: 0.5 on a drawable 1080 wide
            // is 540.
            const float x = event.tfinger.x * static_cast<float>(window_.width());
            const float y = event.tfinger.y * static_cast<float>(window_.height());
            const FingerPhase phase = event.type == SDL_FINGERDOWN ? FingerPhase::Down
                                      : event.type == SDL_FINGERUP ? FingerPhase::Up
                                                                   : FingerPhase::Move;
            const auto finger = static_cast<std::int64_t>(event.tfinger.fingerId);
            if (touch(finger, x, y, phase)) {
                break;
            }
            // The first finger that is not on a control is the pointer, until it lifts.
            if (phase == FingerPhase::Down && !pointerFinger_) {
                pointerFinger_ = finger;
            }
            if (pointerFinger_ == finger) {
                pointTo(x, y,
                        phase == FingerPhase::Move ? std::nullopt
                                                   : std::optional(phase == FingerPhase::Down));
                // Forgotten only after its release is queued; from then on the next finger that
                // goes down can be the pointer.
                if (phase == FingerPhase::Up) {
                    pointerFinger_.reset();
                }
            }
            break;
        }
        default:
            break;
        }
    }
    if (!watching) {
        for (const PadButton button : pads_.takePresses()) {
            pad(button);
        }
    }
}

// True means the controls took the event, so the caller must not use it as the pointer too. Hidden
// controls take nothing and let go of their fingers, so none is still held when they show again.
bool WindowLoop::touch(std::int64_t finger, float x, float y, FingerPhase phase) {
    if (!touchControlsShown()) {
        touchControls_.releaseAll();
        return false;
    }
    // The size must be current first, because a press is matched against the layout of the stored
    // size.
    touchControls_.resize(window_.width(), window_.height());
    switch (phase) {
    case FingerPhase::Down:
        return touchControls_.press(finger, x, y);
    case FingerPhase::Move:
        return touchControls_.move(finger, x, y);
    case FingerPhase::Up:
        return touchControls_.release(finger);
    }
    return false;
}

// Queues pointer states, of which drawFrame takes one for each frame. A move, a press and a
// release between two frames make three entries, if the queue was empty and the button up. Further
// moves with the same button state only overwrite the last entry, so a long drag does not fall
// behind. Without a value in `down` the button stays as it was.
void WindowLoop::pointTo(float x, float y, std::optional<bool> down) {
    // The newest state known: the last one queued, or with an empty queue the one drawn last.
    Pointer p = pointers_.empty() ? pointer_ : pointers_.back();
    p.x = x;
    p.y = y;
    const bool pressed = down.value_or(p.down);
    // A press and its release within one frame still reach two frames.
    if (pointers_.empty() || pressed != p.down) {
        p.down = pressed;
        pointers_.push_back(p);
    } else {
        pointers_.back() = p;
    }
}

// Worked out anew at each call, so the controls vanish as soon as the pause screen opens, a
// gamepad appears or no car is driven.
bool WindowLoop::touchControlsShown() const {
    // A gamepad drives instead: the controls would only cover the road.
    return touchScreen_ && !pause_.isOpen() && !pads_.any() &&
           drivenCar(session_.engine()) != nullptr;
}

void WindowLoop::key(const SDL_KeyboardEvent& event) {
    const bool down = event.type == SDL_KEYDOWN;
    // A key held down sends repeated presses; `first` is true for the real one alone.
    const bool first = down && event.repeat == 0;
    const SDL_Keycode code = event.keysym.sym;
    // Noted before any return below, also behind the pause screen: a driving key let go there must
    // not still count as held when the game goes on.
    if (event.keysym.scancode < held_.size()) {
        held_[event.keysym.scancode] = down;
    }
    if (code == SDLK_F3) {
        // Flips on a first press; with `first` false, on a repeat or a release, the value stays.
        showFps_ = showFps_ != first;
        return;
    }
    const bool shift = (event.keysym.mod & KMOD_SHIFT) != 0;
    if (down) {
        switch (code) {
        case SDLK_ESCAPE:
            if (first) {
                pause_.isOpen() ? choose(pause_.back()) : openPause();
            }
            // Repeats end here too, so holding Esc does not open and close the screen in turn.
            return;
        case SDLK_TAB:
            // The targets are brought up to date first, so the focus moves among what is on the
            // window now.
            updateFocus();
            focus_.move(shift ? FocusMove::Previous : FocusMove::Next);
            return;
        default:
            break;
        }
    }
    // The arrows move the focus where they do not drive: on the pause screen, in the garage.
    const bool arrowsFocus = pause_.isOpen() || session_.inGarage();
    // Repeats count here, so a held arrow keeps moving the focus. There is no return: in the
    // garage the arrow still reaches the game as a key further down.
    if (down && arrowsFocus) {
        switch (code) {
        case SDLK_UP:
            arrow(FocusMove::Up);
            break;
        case SDLK_DOWN:
            arrow(FocusMove::Down);
            break;
        case SDLK_LEFT:
            arrow(FocusMove::Left);
            break;
        case SDLK_RIGHT:
            arrow(FocusMove::Right);
            break;
        default:
            break;
        }
    }
    // Enter belongs to the focus only while something has it; otherwise the main Enter key goes on
    // to the game.
    if (first && (code == SDLK_RETURN || code == SDLK_KP_ENTER) && focus_.focused() != nullptr) {
        activateFocus();
        return;
    }
    // Behind the pause screen the game hears no key.
    if (pause_.isOpen()) {
        return;
    }
    // Repeats are left out, so the game hears one press and one release for a key.
    if (const auto k = keyOf(code); k && event.repeat == 0) {
        act(down ? PlayerAction(PlayerAction::KeyDown{*k}) : PlayerAction(PlayerAction::KeyUp{*k}));
    }
}

void WindowLoop::pad(PadButton button) {
    switch (button) {
    case PadButton::Start:
        pause_.isOpen() ? choose(pause_.back()) : openPause();
        break;
    case PadButton::B:
        if (pause_.isOpen()) {
            choose(pause_.back());
        }
        break;
    case PadButton::A:
        updateFocus();
        // The first press only brings the focus into view; the next one activates what it marks.
        if (focus_.focused() == nullptr) {
            focus_.move(FocusMove::Next);
        } else {
            activateFocus();
        }
        break;
    case PadButton::Up:
        arrow(FocusMove::Up);
        break;
    case PadButton::Down:
        arrow(FocusMove::Down);
        break;
    case PadButton::Left:
        arrow(FocusMove::Left);
        break;
    case PadButton::Right:
        arrow(FocusMove::Right);
        break;
    }
}

void WindowLoop::arrow(FocusMove move) {
    const FocusTarget* focused = focus_.focused();
    const bool sideways = move == FocusMove::Left || move == FocusMove::Right;
    // Left and right on a slider change its value, so only up, down or Tab leads away from it.
    if (sideways && focused != nullptr && focused->adjustable) {
        adjustFocus(move == FocusMove::Left ? -1 : 1);
        return;
    }
    updateFocus();
    focus_.move(move);
}

void WindowLoop::openPause() {
    const auto* sdk = session_.engine().findService<ads::AdsSdk>();
    if (sdk != nullptr && sdk->isShowing()) {
        return; // the ad takes every input until it closes
    }
    pauseHoldsGame_ = !session_.inGarage();
    pause_.open(!session_.inGarage());
    // Cleared before the page's items come in, so nothing of the game's screen stays focused
    // behind the page.
    focus_.clear();
    updateFocus();
    focus_.move(FocusMove::Next);
    applyPreferences();
}

// Carries out what the pause screen answered, whether it came from the pointer, a key or a
// gamepad. Leaving for the game or the garage clears the focus, because its targets were the
// page's items.
void WindowLoop::choose(PauseScreen::Choice choice) {
    switch (choice) {
    case PauseScreen::Choice::None:
        break;
    case PauseScreen::Choice::Resume:
        focus_.clear();
        applyPreferences();
        break;
    case PauseScreen::Choice::QuitToGarage:
        focus_.clear();
        applyPreferences();
        // Goes through `act`, so the recorder is told of it like any other action.
        act(PlayerAction::ToGarage{});
        break;
    case PauseScreen::Choice::QuitToDesktop:
        closing_ = true;
        break;
    case PauseScreen::Choice::PreferencesChanged:
        applyPreferences();
        // Saved at once, so a changed setting does not depend on the window being closed in order.
        savePreferences();
        break;
    }
}

// Gives the focus ring the targets of this moment: the page's items while the pause screen is
// open, otherwise the sliders and buttons in reach. Under an ad the list is empty, so nothing
// behind it can be activated.
void WindowLoop::updateFocus() {
    const int width = window_.width(), height = window_.height();
    if (pause_.isOpen()) {
        focus_.update(pause_.targets(width, height));
        return;
    }
    std::vector<FocusTarget> targets;
    const engine::Engine& engine = session_.engine();
    const auto* sdk = engine.findService<ads::AdsSdk>();
    if (sdk == nullptr || !sdk->isShowing()) {
        const auto widgets = render::screenWidgets(engine, render::ScreenLayout(width, height));
        for (const render::ScreenWidget& w : widgets) {
            // Only what a click at its middle would reach: a picture over it hides it.
            const render::ScreenWidget* reached = render::widgetAt(
                widgets, w.rect.x + w.rect.width / 2, w.rect.y + w.rect.height / 2);
            const bool takesInput = w.slider != nullptr || w.button != nullptr;
            // Compares addresses, so the widget tested and the one found must come from the same
            // vector.
            if (takesInput && reached == &w) {
                targets.push_back({w.path, w.rect, w.slider != nullptr});
            }
        }
    }
    focus_.update(std::move(targets));
}

void WindowLoop::activateFocus() {
    updateFocus();
    const FocusTarget* focused = focus_.focused();
    if (focused == nullptr) {
        return;
    }
    if (pause_.isOpen()) {
        const std::string id = focused->id;
        choose(pause_.activate(id, preferences_));
        if (pause_.isOpen()) {
            // A new page: the focus starts at its first item.
            focus_.update(pause_.targets(window_.width(), window_.height()));
            if (focus_.focused() == nullptr) {
                focus_.move(FocusMove::Next);
            }
        }
        return;
    }
    // Enter does nothing on a slider in the game; the arrows move it.
    if (!focused->adjustable) {
        actOnScreen(PlayerAction::Click{focused->id});
    }
}

void WindowLoop::adjustFocus(int direction) {
    const FocusTarget* focused = focus_.focused();
    if (focused == nullptr) {
        return;
    }
    if (pause_.isOpen()) {
        choose(pause_.adjust(focused->id, direction, preferences_));
        return;
    }
    // The reason for a failed lookup is dropped: an object that is gone, or has no slider, simply
    // leaves nothing to adjust.
    std::string problem;
    engine::GameObject* object = session_.object(focused->id, problem);
    const auto* slider = object != nullptr ? object->getComponent<engine::Slider>() : nullptr;
    if (slider == nullptr) {
        return;
    }
    const float range = slider->maxValue - slider->minValue;
    // One press moves a tenth of the slider's range: from 0 to 5 that is 0.5, so 2 becomes 2.5,
    // while 4.8 would become 5.3 and is held at 5.
    const float value = std::clamp(slider->value() + static_cast<float>(direction) * range / 10,
                                   slider->minValue, slider->maxValue);
    // Sent as a Slide, the same action the pointer makes, so the recorder sees no difference.
    actOnScreen(PlayerAction::Slide{focused->id, value});
}

// Passes on all the values whichever one changed, so callers need not say what did.
void WindowLoop::applyPreferences() {
    window_.setFullscreen(preferences_.fullscreen);
    view_.setQuality(preferences_.shadows, preferences_.multisampling);
    // A session may have no sound; the volumes are then just kept.
    if (const auto& sound = session_.sound()) {
        sound->setListenerVolume({preferences_.masterVolume, preferences_.musicVolume,
                                  preferences_.effectsVolume, preferences_.mute});
    }
}

void WindowLoop::savePreferences() {
    // When the window cannot be restored, the placement known before is kept and written again.
    if (window_.restorable()) {
        preferences_.placement = window_.placement();
    }
    // Taken from the session's present engine, since a restart replaces it. `write` only fills the
    // store; `save` must follow for the values to last.
    engine::StoredSettings& settings = session_.engine().settings();
    preferences_.write(settings);
    settings.save();
}

// Adds up keyboard, gamepad and touch controls. Opposite keys cancel out, and the sum is held to
// -1..1 after each source: a key at 1 and a stick at 1 give 1, and a touched brake then brings
// that to 0, not 1.
void WindowLoop::drive() {
    const auto held = [this](SDL_Scancode a, SDL_Scancode b) {
        return held_[a] || held_[b] ? 1.0f : 0.0f;
    };
    float throttle =
        held(SDL_SCANCODE_UP, SDL_SCANCODE_W) - held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S);
    float steer =
        held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A);
    if (const auto pad = pads_.drive()) {
        throttle = std::clamp(throttle + pad->throttle, -1.0f, 1.0f);
        steer = std::clamp(steer + pad->steer, -1.0f, 1.0f);
    }
    // Fingers on controls that have just been hidden must not go on driving.
    if (!touchControlsShown()) {
        touchControls_.releaseAll();
    }
    throttle = std::clamp(throttle + touchControls_.throttle(), -1.0f, 1.0f);
    steer = std::clamp(steer + touchControls_.steer(), -1.0f, 1.0f);
    // Sent in each frame that drives, zeros included, so that letting go reaches the car as well.
    act(PlayerAction::Drive{throttle, steer});
}

void WindowLoop::act(const PlayerAction& action) {
    if (watching_) {
        // The false marks an action for `act`; `actOnScreen` queues with true, and `frame` uses
        // that to send each back the way it came.
        waiting_.push_back({action, false});
        return;
    }
    if (recorder_ != nullptr) {
        // Recorded before it is applied, while the engine is still in the state the action met.
        recorder_->action(session_.engine(), action);
    }
    // Keys and frames are always carried out; the held driving keys drive the car a level
    // placed, and in the garage, or with no car, they do nothing.
    std::string ignored;
    apply(session_, action, ignored);
}

void WindowLoop::drawFrame(double seconds, bool takeInput) {
    // A smoothed rate: the first frame sets it, and each later one counts for a twentieth. At 60,
    // a single frame of 0.05 seconds, a rate of 20, gives 57 + 1 = 58.
    fps_ = fps_ <= 0 ? 1.0 / seconds : fps_ * 0.95 + (1.0 / seconds) * 0.05;
    // Framebuffer 0 is the window itself; the frame must go there whatever was bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!pointers_.empty()) {
        // One state for each frame, so a quick press is seen down in one frame and up in a later
        // one. With an empty queue the last state stays.
        pointer_ = pointers_.front();
        pointers_.pop_front();
    }
    view_.setPointer(pointer_.x, pointer_.y, pointer_.down);
    // Widgets may have moved or gone since the last frame, so the mark needs fresh rectangles.
    if (focus_.focused() != nullptr) {
        updateFocus();
    }
    const int width = window_.width(), height = window_.height();
    PauseScreen::Choice choice = PauseScreen::Choice::None;
    Overlay overlay;
    overlay.coversGame = pause_.isOpen();
    // Runs inside the view's draw below and refers to this function's locals; `choice` has its
    // answer only once that call is back.
    overlay.draw = [&](ImFont* font) {
        if (pause_.isOpen()) {
            choice = pause_.draw(font, width, height, preferences_, focus_.focused());
        } else if (const FocusTarget* focused = focus_.focused()) {
            drawFocusMark(focused->rect);
        }
    };
    touchControls_.resize(width, height);
    Hud hud{showFps_ ? fps_ : -1.0, touchControlsShown() ? &touchControls_ : nullptr};
    // The cast gives null both without any sound and with an output that is not the device, and
    // either counts as not heard.
    const auto* device = dynamic_cast<const sound::DeviceOutput*>(session_.sound().get());
    hud.heard = device != nullptr;
    hud.starvedSoundBlocks = device != nullptr ? device->starvedBlocks() : 0;
    const ViewInput input =
        view_.draw(session_.engine(), width, height, static_cast<float>(seconds), hud, overlay);
    for (const std::string& problem : view_.untoldPictureProblems()) {
        interpreter_.printer().problem("warning", "carcrash: warning: " + problem);
    }
    // Asking the driver costs a round trip in a browser: once for each size drawn at.
    if (width != checkedWidth_ || height != checkedHeight_) {
        checkedWidth_ = width;
        checkedHeight_ = height;
        reportGlErrors(width, height);
    }
    window_.swap();
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        BrowserPage::firstFrameShown();
    }
    showSceneInTitle();
    // What the player clicked is carried out only after the frame is drawn and shown, so the game
    // does not change while it is being drawn.
    carryOut(input);
    // During a watched script the pause screen's answer is left aside.
    if (takeInput) {
        choose(choice);
    }
}

void WindowLoop::carryOut(const ViewInput& input) {
    for (const PlayerAction& action : screenActions(input)) {
        actOnScreen(action);
    }
}

void WindowLoop::actOnScreen(const PlayerAction& action) {
    if (watching_) {
        waiting_.push_back({action, true});
        return;
    }
    if (recorder_ != nullptr) {
        recorder_->action(session_.engine(), action);
    }
    // Unlike in `act`, the message is not dropped but goes to the interpreter's printer.
    applyOnScreen(session_, action, interpreter_.printer());
}

void WindowLoop::showSceneInTitle() {
    const std::string& scene = session_.engine().scenes().activeScene().name();
    // The title is set only when the scene's name changes, not in every frame.
    if (scene != titleScene_) {
        titleScene_ = scene;
        SDL_SetWindowTitle(window_.sdl(), ("carcrash: " + scene).c_str());
    }
}

} // namespace app
