#pragma once

#include <optional>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace app {

/// The buttons of a gamepad the window listens to.
enum class PadButton { A, B, Start, Up, Down, Left, Right };

/// The gamepads plugged in, through SDL's GameController (opened as they are plugged in, during
/// play too): what their buttons did, and where their sticks and triggers stand.
class Gamepads {
public:
    /// Opens SDL's game controller system and the gamepads already plugged in.
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// Takes an event of a gamepad being plugged in or out, or of a button; false for any other
    /// event.
    bool handle(const SDL_Event& event);
    /// The buttons pressed since the last call, in order.
    std::vector<PadButton> takePresses();

    /// The driving input of the gamepads, each in -1..1: throttle from the right trigger less the
    /// left one (or the left stick pushed up or down when no trigger is held), steer from the
    /// left stick across. Nothing when no gamepad is plugged in or every stick and trigger is at
    /// rest, so that the keys drive.
    struct Drive {
        float throttle = 0, steer = 0;
    };
    std::optional<Drive> drive() const;
    bool any() const { return !pads_.empty(); }

private:
    std::vector<_SDL_GameController*> pads_;
    std::vector<PadButton> presses_;
};

} // namespace app
