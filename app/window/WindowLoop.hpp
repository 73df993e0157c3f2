#pragma once

#include "app/console/CommandInterpreter.hpp"
#include "app/replay/Recorder.hpp"
#include "app/window/GameView.hpp"
#include "app/window/GlWindow.hpp"

#include <deque>
#include <filesystem>
#include <optional>

namespace app {

/// `carcrash window`: one engine frame per displayed frame, with the frame's real time as its
/// step (clamped to 1 ms .. 100 ms). The mouse (or touch) clicks buttons, drags sliders and
/// closes the ad on screen as player actions (Click, Slide, SkipAd); while an ad shows, nothing
/// else takes a click. The keyboard reaches the engine's
/// key input, and in a level the arrows and W/A/S/D drive the player's car. F3 shows the frames
/// per second; Esc or closing the window ends the loop. The title names the active scene.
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
    /// Runs until the player closes the window.
    void run();

private:
    void pollEvents();
    void drive();
    void drawFrame(double seconds, bool takeInput);
    void carryOut(const ViewInput& input);
    /// Records a key, the held driving keys or a frame, when recording, and applies it.
    void act(const PlayerAction& action);
    /// The title names the active scene ("carcrash: menu").
    void showSceneInTitle();

    GlWindow& window_;
    GameSession& session_;
    CommandInterpreter& interpreter_;
    Recorder* recorder_ = nullptr;
    GameView view_;
    bool closing_ = false;
    bool showFps_ = false;
    double fps_ = 0;
    struct Pointer {
        float x = -1, y = -1;
        bool down = false;
    };
    Pointer pointer_;              // as the frame being drawn sees it
    std::deque<Pointer> pointers_; // changes still to be seen, one per frame
    std::string titleScene_;
};

} // namespace app
