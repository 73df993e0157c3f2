/*
 * Places the driving controls by the window's size, follows the fingers on them and turns those
 * into throttle and steering. Just the latest position of each finger is stored, and the control
 * under it is looked up anew at each question, so a slide or a new window size needs no
 * bookkeeping. The size given to `resize` serves pressing, holding and drawing alike, so it must
 * be current before them.
 */
#include "app/window/TouchControls.hpp"

#include <algorithm>
#include <imgui.h>

namespace app {

namespace {

// Fractions of the window's short side: a control is a thumb wide on a phone (about 1.7 cm on
// a 6-inch screen), and the four leave the middle of a portrait screen free. They stand above
// the bottom edge, where the level's own buttons (the radio's) lie.
constexpr float kSide = 0.18f;
constexpr float kMargin = 0.05f;
constexpr float kBottom = 0.2f;
constexpr float kGap = 0.03f;

} // namespace

// On a window of 1000 x 2000 the short side is 1000: a control is 180 wide, the margin 50, the gap
// 30, and the controls end at y 1800. Left starts at x 50, Right at 260, Brake at 560 and Throttle
// at 770, the last 252 tall.
std::array<render::ScreenRect, TouchControls::kControls> TouchControls::layout(int width,
                                                                               int height) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const float shortSide = std::min(w, h);
    const float side = kSide * shortSide;
    const float margin = kMargin * shortSide;
    const float gap = kGap * shortSide;
    const float bottom = h - kBottom * shortSide;
    const float tall = side * 1.4f; // the throttle is the one held longest
    return {{
        {margin, bottom - side, side, side},                      // Left
        {margin + side + gap, bottom - side, side, side},         // Right
        {w - margin - 2 * side - gap, bottom - side, side, side}, // Brake
        {w - margin - side, bottom - tall, side, tall},           // Throttle
    }};
}

std::optional<TouchControls::Control> TouchControls::at(int width, int height, float x, float y) {
    const auto rects = layout(width, height);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (rects[i].contains(x, y)) {
            // The index is the control's value, so the rectangles of `layout` must keep the order
            // of the enum.
            return static_cast<Control>(i);
        }
    }
    return std::nullopt;
}

void TouchControls::resize(int width, int height) {
    width_ = width;
    height_ = height;
}

bool TouchControls::press(std::int64_t finger, float x, float y) {
    // A finger that misses is not stored, so its later moves and its release are refused as well.
    if (!at(width_, height_, x, y)) {
        return false;
    }
    fingers_[finger] = {x, y};
    return true;
}

bool TouchControls::move(std::int64_t finger, float x, float y) {
    const auto it = fingers_.find(finger);
    if (it == fingers_.end()) {
        return false;
    }
    // Stored even when it lies on no control: the finger then holds nothing, but stays owned and
    // can slide back on.
    it->second = {x, y};
    return true;
}

bool TouchControls::release(std::int64_t finger) {
    return fingers_.erase(finger) > 0;
}

bool TouchControls::held(Control control) const {
    // A finger between the controls gives an empty optional, which equals no control. Two fingers
    // on one control count as one.
    return std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& entry) {
        return at(width_, height_, entry.second.x, entry.second.y) == control;
    });
}

float TouchControls::throttle() const {
    // Throttle and brake held together cancel out to 0.
    return (held(Control::Throttle) ? 1.0f : 0.0f) - (held(Control::Brake) ? 1.0f : 0.0f);
}

float TouchControls::steer() const {
    return (held(Control::Right) ? 1.0f : 0.0f) - (held(Control::Left) ? 1.0f : 0.0f);
}

void TouchControls::draw(ImDrawList& draw) const {
    const auto rects = layout(width_, height_);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const render::ScreenRect& r = rects[i];
        const auto control = static_cast<Control>(i);
        const bool down = held(control);
        const ImVec2 min(r.x, r.y);
        const ImVec2 max(r.x + r.width, r.y + r.height);
        const float round = r.width * 0.18f;
        draw.AddRectFilled(min, max, down ? IM_COL32(255, 255, 255, 150) : IM_COL32(0, 0, 0, 90),
                           round);
        draw.AddRect(min, max, IM_COL32(255, 255, 255, 200), round, 0, r.width * 0.03f);
        const ImU32 mark = down ? IM_COL32(20, 20, 20, 255) : IM_COL32(255, 255, 255, 230);
        const ImVec2 c((min.x + max.x) / 2, (min.y + max.y) / 2);
        // The half size of the mark, so it scales with the control: 39.6 pixels on one 180 wide.
        const float a = r.width * 0.22f;
        switch (control) {
        case Control::Left:
            draw.AddTriangleFilled(ImVec2(c.x - a, c.y), ImVec2(c.x + a, c.y - a),
                                   ImVec2(c.x + a, c.y + a), mark);
            break;
        case Control::Right:
            draw.AddTriangleFilled(ImVec2(c.x + a, c.y), ImVec2(c.x - a, c.y + a),
                                   ImVec2(c.x - a, c.y - a), mark);
            break;
        case Control::Brake:
            draw.AddRectFilled(ImVec2(c.x - a, c.y - a * 0.35f), ImVec2(c.x + a, c.y + a * 0.35f),
                               mark, a * 0.2f);
            break;
        case Control::Throttle:
            draw.AddTriangleFilled(ImVec2(c.x, c.y - a * 1.2f), ImVec2(c.x + a, c.y + a * 0.6f),
                                   ImVec2(c.x - a, c.y + a * 0.6f), mark);
            break;
        }
    }
}

} // namespace app
