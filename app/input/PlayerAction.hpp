#pragma once

#include "app/input/Arguments.hpp"
#include "platform/engine/Input.hpp"

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace app {

class GameSession;
class LogPrinter;

/// One thing a player does to the game, as a value: what every frontend (the window, the
/// console, a replay) makes of its input and hands to `apply`. Each kind has one text form,
/// written by `actionText` and read by `readAction`: "click PATH", "slide PATH VALUE",
/// "skip-ad", "hold KEY", "release KEY", "press KEY", "drive THROTTLE STEER", "to-garage",
/// "step SECONDS".
struct PlayerAction {
    /// Clicks the button at `path` in the active scene.
    struct Click {
        std::string path;
        bool operator==(const Click&) const = default;
    };
    /// Moves the slider at `path` to `value`, exactly (the text form writes the shortest
    /// digits that read back as the same float).
    struct Slide {
        std::string path;
        float value = 0;
        bool operator==(const Slide&) const = default;
    };
    /// Skips the interstitial on screen; the game is back one frame later (the frame runs).
    struct SkipAd {
        bool operator==(const SkipAd&) const = default;
    };
    /// A key goes down, and stays down until its KeyUp.
    struct KeyDown {
        engine::Key key = engine::Key::A;
        bool operator==(const KeyDown&) const = default;
    };
    struct KeyUp {
        engine::Key key = engine::Key::A;
        bool operator==(const KeyUp&) const = default;
    };
    /// A key goes down for the next frame and up for the one after (no frame runs).
    struct Tap {
        engine::Key key = engine::Key::A;
        bool operator==(const Tap&) const = default;
    };
    /// The player's car input in a level from now on, each in -1..1.
    struct Drive {
        float throttle = 0, steer = 0;
        bool operator==(const Drive&) const = default;
    };
    /// Leaves for the garage (the scene "menu"), which loads at the end of the next frame: the
    /// pause screen's Quit to garage.
    struct ToGarage {
        bool operator==(const ToGarage&) const = default;
    };
    /// One frame of `seconds` of real time (within kShortestFrameStep..kLongestFrameStep), as
    /// GameSession::step makes it: none while the game is held.
    struct Step {
        double seconds = 0;
        bool operator==(const Step&) const = default;
    };

    /// The kinds, in the order of the text forms' table.
    using Kind = std::variant<Click, Slide, SkipAd, KeyDown, KeyUp, Tap, Drive, ToGarage, Step>;

    template <class A>
    requires std::is_constructible_v<Kind, A> PlayerAction(A action) : what(std::move(action)) {}

    Kind what;
    bool operator==(const PlayerAction&) const = default;
};

/// The window's frames last this long at least and at most, in seconds of real time.
inline constexpr double kShortestFrameStep = 0.001;
inline constexpr double kLongestFrameStep = 0.1;

/// Carries out `action` on the session's game now. False, with `problem` saying why, when it
/// cannot be carried out (an ad covers the game, no such button, no car to drive): then nothing
/// has changed. A click or slide while an ad covers the game is refused, as the player cannot
/// touch the game under it.
bool apply(GameSession& session, const PlayerAction& action, std::string& problem);

/// Applies an action the player gave on screen (the window, or its replay): one that cannot be
/// carried out prints "carcrash: ACTION: why" on the error stream of `printer`.
void applyOnScreen(GameSession& session, const PlayerAction& action, const LogPrinter& printer);

/// The action's text form: its name and its words, a path always in quotes.
std::string actionText(const PlayerAction& action);

/// The action named `name` with its words read from `words` (all of them). Throws UsageError
/// when the words do not fit the action; nothing, with `problem` set, when a word names no key
/// or `name` no action.
std::optional<PlayerAction> readAction(std::string_view name, Arguments& words,
                                       std::string& problem);
/// The action in the line `text` (its text form); nothing, with `problem` set, when the line
/// is not one ("usage: ..." when its words do not fit).
std::optional<PlayerAction> parseAction(std::string_view text, std::string& problem);

/// The names of the text forms, in the order of PlayerAction::Kind.
inline constexpr std::string_view kActionNames[] = {
    "click", "slide", "skip-ad", "hold", "release", "press", "drive", "to-garage", "step"};
static_assert(std::size(kActionNames) == std::variant_size_v<PlayerAction::Kind>);

/// The name of the text form of actions of kind A ("click" for Click).
template <class A> std::string_view actionName() {
    return kActionNames[PlayerAction::Kind(A{}).index()];
}

} // namespace app
