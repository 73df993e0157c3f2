/*
 * Turns SDL's controller events and stick positions into button presses and one driving input.
 * Events reach `handle`, which keeps the list of open pads current and queues mapped presses until
 * `takePresses` collects them. Axis events are swallowed without being stored: `drive` reads the
 * sticks and triggers of each open pad at the moment it is asked, so it depends on `handle` having
 * seen the pads arrive.
 */
#include "app/window/Gamepads.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <utility>

namespace app {

namespace {

/// An axis as -1..1, with a dead zone around rest so that a worn stick does not drive.
float axisValue(Sint16 raw) {
    constexpr float kDeadZone = 0.15f;
    // A raw value can be -32768, which divides to just below -1, so the clamp is needed.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::abs(v) < kDeadZone) {
        return 0;
    }
    // Rescales what lies past the dead zone so that input grows from 0 instead of jumping to 0.15:
    // 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and a full push still gives 1.
    return std::copysign((std::abs(v) - kDeadZone) / (1 - kDeadZone), v);
}

std::optional<PadButton> buttonOf(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::Right;
    default:
        return std::nullopt;
    }
}

} // namespace

Gamepads::Gamepads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return; // no gamepads, then: the keys and the pointer still play
    }
    // Those already plugged in arrive as "added" events at the first poll.
}

Gamepads::~Gamepads() {
    for (SDL_GameController* pad : pads_) {
        SDL_GameControllerClose(pad);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepads::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            // SDL returns the same pointer for a pad that is already open; listed twice, its input
            // would count twice in `drive`.
            if (std::find(pads_.begin(), pads_.end(), pad) == pads_.end()) {
                pads_.push_back(pad);
            }
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        // Here `which` is an instance id, while in the added event it is a device index, hence the
        // different lookups.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which);
        const auto it = std::find(pads_.begin(), pads_.end(), pad);
        if (it != pads_.end()) {
            SDL_GameControllerClose(*it);
            pads_.erase(it);
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        if (const auto button = buttonOf(event.cbutton.button)) {
            presses_.push_back(*button);
        }
        return true;
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        return true;
    default:
        return false;
    }
}

std::vector<PadButton> Gamepads::takePresses() {
    return std::exchange(presses_, {});
}

std::optional<Gamepads::Drive> Gamepads::drive() const {
    Drive total;
    bool moved = false;
    for (SDL_GameController* pad : pads_) {
        const float right =
            axisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        const float left =
            axisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        const float stickY = -axisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
        const float stickX = axisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
        // Any trigger past its dead zone silences the stick, so two triggers held equally give 0
        // even with the stick pushed.
        const float throttle = right != 0 || left != 0 ? right - left : stickY;
        if (throttle != 0 || stickX != 0) {
            total.throttle += throttle;
            total.steer += stickX;
            moved = true;
        }
    }
    if (!moved) {
        return std::nullopt;
    }
    // Pads add up: two at full throttle reach 2 before this.
    total.throttle = std::clamp(total.throttle, -1.0f, 1.0f);
    total.steer = std::clamp(total.steer, -1.0f, 1.0f);
    return total;
}

} // namespace app
