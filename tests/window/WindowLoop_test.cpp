#include "PictureChecks.hpp"
#include "app/AppSession.hpp"
#include "app/replay/Recorder.hpp"
#include "app/replay/Replay.hpp"
#include "app/window/WindowLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/TempFolder.hpp"
#include "platform/vehicle/CarController.hpp"

#include <SDL.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace {

// A script's `restart` starts a new engine, and the window goes on showing its frames: the
// title, set as each frame is drawn, names the garage of the new game, not the level before.
TEST(WindowLoop, AWatchedScriptIsShownOnAfterARestart) {
    AppSession s;
    const char* content = std::getenv("CARCRASH_CONTENT");
    app::WindowLoop loop(window_test::view().window(), *s.session, *s.interpreter,
                         content != nullptr ? content : "content");
    std::istringstream script("click Canvas/Play\nwait-scene Sehir\nrestart\nwait 2f\n");
    EXPECT_EQ(loop.watchScript(script, "restart.scn"), 0) << s.err.str();
    EXPECT_STREQ(SDL_GetWindowTitle(window_test::view().window().sdl()), "carcrash: menu");
}

// While a script plays, the frames are the script's: a key the player presses then reaches
// nothing, and goes to the game once the script has ended and the window plays on.
TEST(WindowLoop, TheKeysOfAWatchedScriptsFramesWaitUntilItEnds) {
    AppSession s;
    const char* content = std::getenv("CARCRASH_CONTENT");
    app::WindowLoop loop(window_test::view().window(), *s.session, *s.interpreter,
                         content != nullptr ? content : "content");
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    std::istringstream script("wait 3f\n");
    EXPECT_EQ(loop.watchScript(script, "keys.scn"), 0) << s.err.str();
    engine::Input& input = s.session->engine().input();
    EXPECT_FALSE(input.key(engine::Key::Space)) << "the script's frames ran without the key";
    ASSERT_TRUE(loop.frame(1.0 / 60));
    EXPECT_TRUE(input.key(engine::Key::Space)) << "the window's first frame has the key down";
}

} // namespace

namespace {

/// A gamepad plugged in through SDL's virtual joystick, as SDL sees a real one.
class VirtualPad {
public:
    VirtualPad() {
        // The test's window never has the input focus, which SDL asks of a gamepad's events.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = index_ >= 0 ? SDL_JoystickOpen(index_) : nullptr;
    }
    ~VirtualPad() {
        if (joystick_ != nullptr) {
            SDL_JoystickClose(joystick_);
            SDL_JoystickDetachVirtual(index_);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    bool plugged() const { return joystick_ != nullptr; }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    void axis(SDL_GameControllerAxis a, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, a, value);
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

struct PadRun {
    AppSession s;
    VirtualPad pad;
    app::WindowLoop loop{
        window_test::view().window(), *s.session, *s.interpreter,
        std::getenv("CARCRASH_CONTENT") != nullptr ? std::getenv("CARCRASH_CONTENT") : "content"};
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(loop.frame(1.0 / 60));
        }
    }
    /// Presses and lets go of a button, a frame each.
    void press(SDL_GameControllerButton b) {
        pad.button(b, true);
        frames(1);
        pad.button(b, false);
        frames(1);
    }
    std::string focused() const {
        return loop.focus().focused() != nullptr ? loop.focus().focused()->id : "";
    }
    std::string scene() { return s.session->engine().scenes().activeScene().name(); }
};

// The garage to the level and back with a gamepad alone: the d-pad walks the focus to Play,
// A clicks it, the right trigger drives, Start pauses the level (its frames wait) and resumes
// it, and the pause screen's Quit to garage leaves.
TEST(WindowLoop, AGamepadAlonePlaysTheRoad) {
    PadRun r;
    ASSERT_TRUE(r.pad.plugged()) << SDL_GetError();
    r.frames(3);
    r.press(SDL_CONTROLLER_BUTTON_A); // takes the first button
    EXPECT_FALSE(r.focused().empty());
    for (int i = 0; i < 8 && r.focused().find("Play") == std::string::npos; ++i) {
        r.press(i % 2 == 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN : SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    }
    ASSERT_NE(r.focused().find("Play"), std::string::npos) << r.focused();
    r.press(SDL_CONTROLLER_BUTTON_A);
    for (int i = 0; i < 600 && r.scene() != "Sehir"; ++i) {
        r.frames(1);
    }
    ASSERT_EQ(r.scene(), "Sehir");
    r.pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    r.frames(60);
    engine::GameObject* car = r.s.session->playerCar();
    ASSERT_NE(car, nullptr);
    const auto* controller = car->getComponentInChildren<vehicle::CarController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_GT(controller->speed(), 1);

    r.press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(r.loop.paused());
    const auto frame = r.s.session->engine().time().frameCount();
    r.frames(30);
    EXPECT_EQ(r.s.session->engine().time().frameCount(), frame);
    r.press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(r.loop.paused());
    r.frames(2);
    EXPECT_GT(r.s.session->engine().time().frameCount(), frame);

    r.pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    r.press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(r.focused(), "resume");
    r.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    r.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(r.focused(), "garage");
    r.press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(r.loop.pauseScreen().isOpen());
    r.frames(3);
    EXPECT_EQ(r.scene(), "menu");
}

// B goes back a page; the d-pad's left and right move a focused volume by a tenth.
TEST(WindowLoop, AGamepadSetsTheVolumeOnTheSettingsPage) {
    PadRun r;
    ASSERT_TRUE(r.pad.plugged()) << SDL_GetError();
    r.frames(2);
    r.press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(r.loop.pauseScreen().isOpen());
    EXPECT_FALSE(r.loop.paused()); // the garage goes on behind it
    r.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    r.press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(r.loop.pauseScreen().page(), app::PauseScreen::Page::Settings);
    EXPECT_EQ(r.focused(), "master");
    r.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    r.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_FLOAT_EQ(r.loop.preferences().masterVolume, 0.8f);
    EXPECT_EQ(r.s.session->engine().settings().getString("volume.master"), "0.8");
    r.press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(r.loop.pauseScreen().page(), app::PauseScreen::Page::Main);
    r.press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(r.loop.pauseScreen().isOpen());
}

} // namespace

namespace {

/// A key as SDL's keyboard gives it to the window.
void key(SDL_Keycode code, bool down, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

struct KeyRun : PadRun {
    void tap(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
        key(code, true, mod);
        frames(1);
        key(code, false, mod);
        frames(1);
    }
    bool active(const char* path) {
        std::string problem;
        engine::GameObject* o = s.session->object(path, problem);
        return o != nullptr && o->activeInHierarchy();
    }
};

// The whole road with the keyboard alone: Shift-Tab reaches Play (the last button in reading
// order), Enter clicks it, the held Up key drives into the crash and over the finish, Tab walks
// to the run end's Menu and Enter takes the player back to the garage.
TEST(WindowLoop, TheKeyboardAlonePlaysTheRoad) {
    KeyRun r;
    r.frames(3);
    r.tap(SDLK_TAB, KMOD_LSHIFT);
    ASSERT_EQ(r.focused(), "Canvas/Play");
    r.tap(SDLK_RETURN);
    for (int i = 0; i < 600 && r.scene() != "Sehir"; ++i) {
        r.frames(1);
    }
    ASSERT_EQ(r.scene(), "Sehir");
    key(SDLK_UP, true);
    for (int i = 0; i < 60 * 30 && !r.active("Canvas/RunEnd/Menu"); ++i) {
        r.frames(1);
    }
    key(SDLK_UP, false);
    ASSERT_TRUE(r.active("Canvas/RunEnd/Menu"));
    for (int i = 0; i < 12 && r.focused() != "Canvas/RunEnd/Menu"; ++i) {
        r.tap(SDLK_TAB);
    }
    ASSERT_EQ(r.focused(), "Canvas/RunEnd/Menu");
    r.tap(SDLK_RETURN);
    r.frames(3);
    EXPECT_EQ(r.scene(), "menu");
}

// Esc pauses a level and Esc resumes it; behind the pause screen no key reaches the game.
TEST(WindowLoop, EscPausesALevelAndTheGameHearsNoKey) {
    KeyRun r;
    r.frames(2);
    r.tap(SDLK_TAB, KMOD_LSHIFT);
    r.tap(SDLK_RETURN);
    for (int i = 0; i < 600 && r.scene() != "Sehir"; ++i) {
        r.frames(1);
    }
    ASSERT_EQ(r.scene(), "Sehir");
    r.tap(SDLK_ESCAPE);
    ASSERT_TRUE(r.loop.paused());
    const auto frame = r.s.session->engine().time().frameCount();
    key(SDLK_a, true);
    r.frames(5);
    EXPECT_FALSE(r.s.session->engine().input().key(engine::Key::A));
    key(SDLK_a, false);
    EXPECT_EQ(r.s.session->engine().time().frameCount(), frame);
    r.tap(SDLK_ESCAPE);
    EXPECT_FALSE(r.loop.paused());
    r.frames(1);
    EXPECT_GT(r.s.session->engine().time().frameCount(), frame);
}

} // namespace

namespace {

// A session played with a gamepad is recorded as player actions (the stick's driving, the
// clicks its A made, the pause screen's Quit to garage) and replays headless with every check
// of the scene agreeing and the same log.
TEST(WindowLoop, AGamepadSessionReplays) {
    engine::TempFolder folder("carcrash-pad");
    const std::filesystem::path recording = folder.path() / "pad.rec";
    app::SessionOptions options;
    const char* content = std::getenv("CARCRASH_CONTENT");
    options.contentDir = content != nullptr ? content : "content";
    std::string error;
    const auto facts =
        app::Recorder::describe(options, app::Frontend::Window, "test", false, error);
    ASSERT_TRUE(facts) << error;
    std::filesystem::path kept;
    auto recorder = app::Recorder::open(recording, *facts, error, kept);
    ASSERT_TRUE(recorder) << error;
    std::string played;
    {
        PadRun r;
        ASSERT_TRUE(r.pad.plugged()) << SDL_GetError();
        r.loop.record(*recorder);
        r.frames(2);
        r.press(SDL_CONTROLLER_BUTTON_A);
        for (int i = 0; i < 8 && r.focused().find("Play") == std::string::npos; ++i) {
            r.press(i % 2 == 0 ? SDL_CONTROLLER_BUTTON_DPAD_DOWN
                               : SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        }
        r.press(SDL_CONTROLLER_BUTTON_A);
        for (int i = 0; i < 600 && r.scene() != "Sehir"; ++i) {
            r.frames(1);
        }
        ASSERT_EQ(r.scene(), "Sehir");
        r.pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 24000);
        r.pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -12000);
        r.frames(90);
        r.pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        r.pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
        r.press(SDL_CONTROLLER_BUTTON_START);
        r.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        r.press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        r.press(SDL_CONTROLLER_BUTTON_A); // Quit to garage
        r.frames(5);
        ASSERT_EQ(r.scene(), "menu");
        ASSERT_TRUE(recorder->finish(r.s.session->engine(), error)) << error;
        played = r.s.out.str();
    }
    const std::string text = [&] {
        std::ifstream in(recording);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_NE(text.find(" drive "), std::string::npos);
    EXPECT_NE(text.find(" command "), std::string::npos);
    EXPECT_NE(text.find("to-garage"), std::string::npos);

    std::ostringstream out, err;
    app::LogPrinter printer(out, err, app::LogFormat::Text);
    app::SessionOptions again;
    again.contentDir = options.contentDir;
    auto replay = app::Replay::prepare(recording, "test", false, again, printer);
    ASSERT_TRUE(replay) << err.str();
    std::vector<scenedata::Diagnostic> faults;
    auto session = app::GameSession::start(again, faults);
    ASSERT_TRUE(session);
    app::CommandInterpreter interpreter(*session, printer);
    EXPECT_EQ(replay->run(*session, interpreter), 0) << err.str();
    EXPECT_EQ(out.str(), played);
}

// With JSON lines, SDL's own messages reach the program's log instead of the error stream.
TEST(GlWindow, SdlsMessagesGoWhereTheProgramRoutesThem) {
    static std::vector<std::string> routed;
    app::GlWindow::routeSdlMessages([](const std::string& text) { routed.push_back(text); });
    SDL_LogCritical(SDL_LOG_CATEGORY_VIDEO, "no %s here", "display");
    EXPECT_EQ(routed, std::vector<std::string>{"no display here"});
}

} // namespace
