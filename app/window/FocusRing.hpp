#pragma once

#include "platform/render/ScreenLayout.hpp"

#include <string>
#include <vector>

namespace app {

/// Something on screen the keyboard or a gamepad can reach: a button, a slider or a toggle.
struct FocusTarget {
    /// What it is to its screen: a widget's object path, or a name of the pause screen's.
    std::string id;
    render::ScreenRect rect;
    /// Left and right change its value instead of moving the focus.
    bool adjustable = false;
    bool operator==(const FocusTarget&) const = default;
};

/// Where the keyboard's (and a gamepad's) focus is among the targets of a screen.
enum class FocusMove { Next, Previous, Up, Down, Left, Right };

/// Keeps which target has the focus across frames, as the targets on screen come and go, and
/// moves it in an order that follows their places: Next and Previous in reading order (rows
/// from the top, left to right within a row), the arrows to the nearest target that way. No
/// target has the focus until the first move, which takes the first one in reading order.
class FocusRing {
public:
    /// This frame's targets. The focus stays with its id while a target of that id is there,
    /// and is lost with it.
    void update(std::vector<FocusTarget> targets);
    void move(FocusMove move);
    /// The focused target, or null. Valid until the next update.
    const FocusTarget* focused() const;
    void clear() { focused_.clear(); }

private:
    std::vector<FocusTarget> targets_; // in reading order
    std::string focused_;
};

} // namespace app
