#pragma once

#include "platform/render/ScreenLayout.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>

struct ImDrawList;

namespace app {

/// The on-screen driving controls of a touch screen: steer left and right at the bottom left,
/// brake and throttle at the bottom right, where the thumbs of a phone held in portrait or in
/// landscape rest. They are sized by the window's short side, so a thumb covers one whatever
/// the window's shape. Any number of fingers hold them at once (steer while holding throttle); a
/// finger that went down on a control keeps to the controls, and sliding it onto the next one
/// holds that one instead. Sizes and places are in pixels of the drawable.
class TouchControls {
public:
    enum class Control { Left, Right, Brake, Throttle };
    static constexpr std::size_t kControls = 4;

    /// Where each control lies on a window of that size, in the order of Control.
    static std::array<render::ScreenRect, kControls> layout(int width, int height);
    /// The control under (x, y), or none.
    static std::optional<Control> at(int width, int height, float x, float y);

    /// The window's drawable size, for the fingers that follow.
    void resize(int width, int height);
    /// A finger went down: true when it lies on a control, which it now holds; false leaves the
    /// finger to the caller (a click on the screens).
    bool press(std::int64_t finger, float x, float y);
    /// A finger moved: true when it is one of the controls' own.
    bool move(std::int64_t finger, float x, float y);
    /// A finger went up: true when it was one of the controls' own.
    bool release(std::int64_t finger);
    /// Every finger lets go (the level ended, the controls are hidden).
    void releaseAll() { fingers_.clear(); }

    bool held(Control control) const;
    /// -1 (brake) .. 1 (throttle), as the arrow keys give it.
    float throttle() const;
    /// -1 (left) .. 1 (right).
    float steer() const;

    /// Draws the controls, the held ones brighter, into `draw` (Dear ImGui's, during a frame).
    void draw(ImDrawList& draw) const;

private:
    struct Finger {
        float x = 0, y = 0;
    };
    int width_ = 0, height_ = 0;
    std::map<std::int64_t, Finger> fingers_;
};

} // namespace app
