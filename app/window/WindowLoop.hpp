#pragma once

#include "app/console/CommandInterpreter.hpp"
#include "app/replay/Recorder.hpp"
#include "app/window/FocusRing.hpp"
#include "app/window/GameView.hpp"
#include "app/window/Gamepads.hpp"
#include "app/window/GlWindow.hpp"
#include "app/window/PauseScreen.hpp"
#include "app/window/Preferences.hpp"
#include "app/window/TouchControls.hpp"

#include <SDL_events.h>
#include <bitset>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace app {

/// `carcrash window`: one engine frame per displayed frame, with the frame's real time as its
/// step (clamped to 1 ms .. 100 ms). The mouse (or touch) clicks buttons, drags sliders and
/// closes the ad on screen as player actions (Click, Slide, SkipAd); while an ad shows, nothing
/// else takes a click. The keyboard reaches the engine's key input, and in a level the arrows
/// and W/A/S/D drive the player's car; a gamepad's left stick and triggers drive it too.
///
/// Every button and slider on screen can be reached without a pointer: Tab and Shift-Tab move
/// the focus in reading order, and so do the arrows where they do not drive (the garage, and
/// the pause screen); a gamepad's d-pad moves it anywhere. Enter or the gamepad's A clicks the
/// focused button; left and right move a focused slider by a tenth.
///
/// Esc or the gamepad's Start opens the pause screen (PauseScreen): in a level the game does
/// not advance while it shows, and its sound is held; in the garage the garage goes on behind
/// it. Esc or B goes back. The player's Preferences are read from the stored settings when the
/// loop starts (the window's place and size, fullscreen, the volumes and the picture's
/// quality) and written back as they change and when the window closes. F3 shows the frames per
/// second; closing the window or Quit to desktop ends the loop. The title names the active
/// scene.
///
/// On a touch screen (from its first touch, or from the start with `touchScreen`) a level shows
/// the TouchControls, which drive as the keys do, together with them; a finger elsewhere clicks
/// and drags as the mouse does.
class WindowLoop {
public:
    WindowLoop(GlWindow& window, GameSession& session, CommandInterpreter& interpreter,
               const std::filesystem::path& contentDir);

    /// Writes what the player does in `run` to `recorder`, which outlives the loop: the keys,
    /// the held driving keys, each frame's real step and the clicks and drags, at their frames, so
    /// that `carcrash replay` plays the session again headless.
    void record(Recorder& recorder) { recorder_ = &recorder; }

    /// Plays a scenario script while showing each of its frames (clicks and keys wait until it
    /// has ended); 0 when it ran through, 1 after printing where it stopped.
    int watchScript(std::istream& script, const std::string& fileName);
    /// Shows the touch controls in a level from the start, before a first touch.
    void touchScreen() { touchScreen_ = true; }

    /// Runs until the player closes the window or quits from the pause screen, then calls
    /// `ended`. In a browser, whose page shows a frame when it is ready for one, it never
    /// returns: `ended` and all the loop uses (the loop too) must outlive the caller's frame.
    void run(std::function<void()> ended);
    /// Where a widget of the active scene (by its path) or a touch control ("touch/Throttle")
    /// lies on screen, in pixels of the drawable; none when it is not shown.
    std::optional<render::ScreenRect> where(std::string_view name) const;
    /// One frame of `run`, of `seconds` of real time: false once the player has closed the
    /// window.
    bool frame(double seconds);
    /// Whether the pause screen holds the game: no frame is played.
    bool paused() const { return pause_.isOpen() && pauseHoldsGame_; }
    const PauseScreen& pauseScreen() const { return pause_; }
    const FocusRing& focus() const { return focus_; }
    const Preferences& preferences() const { return preferences_; }

private:
    enum class FingerPhase { Down, Move, Up };
    /// The seconds since the last frame of `run`, clamped to a frame's step.
    double sinceLastFrame();
    void pollEvents(bool watching);
    /// Hands a finger to the touch controls: true when it is theirs.
    bool touch(std::int64_t finger, float x, float y, FingerPhase phase);
    /// Moves the pointer to (x, y), pressing or releasing it when `down` says so.
    void pointTo(float x, float y, std::optional<bool> down);
    /// The touch controls show: a touch screen, in a level, with no pause screen over it.
    bool touchControlsShown() const;
    void key(const SDL_KeyboardEvent& key);
    void pad(PadButton button);
    void openPause();
    void choose(PauseScreen::Choice choice);
    /// The targets the focus can reach now: the pause screen's, or the game's widgets.
    void updateFocus();
    void activateFocus();
    void adjustFocus(int direction);
    /// An arrow key or the d-pad: left and right move a focused slider or volume, else the
    /// focus moves that way.
    void arrow(FocusMove move);
    /// Puts the preferences to work: fullscreen, the sound's gains.
    void applyPreferences();
    /// Stores the preferences (and the window's place) in the settings file.
    void savePreferences();
    void drive();
    void drawFrame(double seconds, bool takeInput);
    void carryOut(const ViewInput& input);
    /// Records a key, the held driving keys or a frame, when recording, and applies it. While a
    /// script is watched, the action waits until the script has ended (its frames are its own).
    void act(const PlayerAction& action);
    /// Records what the player did on screen, when recording, and applies it, printing why
    /// when it cannot be carried out; it waits as `act` does.
    void actOnScreen(const PlayerAction& action);
    /// The title names the active scene ("carcrash: menu").
    void showSceneInTitle();

    GlWindow& window_;
    GameSession& session_;
    CommandInterpreter& interpreter_;
    Recorder* recorder_ = nullptr;
    GameView view_;
    Preferences preferences_;
    PauseScreen pause_;
    bool pauseHoldsGame_ = false; // opened in a level: its frames wait
    FocusRing focus_;
    Gamepads pads_;
    bool watching_ = false; // a script runs the frames
    struct Waiting {
        PlayerAction action;
        bool onScreen;
    };
    std::vector<Waiting> waiting_; // the player's actions while it does
    // The keys down, by scancode, as the key events said (SDL lets a window's keys go when it
    // loses the focus).
    std::bitset<SDL_NUM_SCANCODES> held_;
    bool closing_ = false;
    bool showFps_ = false;
    double fps_ = 0;
    struct Pointer {
        float x = -1, y = -1;
        bool down = false;
    };
    Pointer pointer_;                           // as the frame being drawn sees it
    std::deque<Pointer> pointers_;              // changes still to be seen, one per frame
    std::optional<std::int64_t> pointerFinger_; // the finger that is the pointer
    bool touchScreen_ = false;
    TouchControls touchControls_;
    std::string titleScene_;
    std::uint64_t lastFrame_ = 0; // SDL's performance counter at the last frame of `run`
    std::function<void()> ended_;
    bool firstFrameShown_ = false;
    int checkedWidth_ = 0, checkedHeight_ = 0; // the last size drawn at whose GL errors were told
};

} // namespace app
