/*
 * Runs a two-page pause menu: a main page and a settings page whose rows edit the caller's
 * preferences in place. `items` lists the rows of the current page, `targets` lays them out for a
 * window size, and `draw` paints that same layout while handling the mouse. Focus input goes
 * through `activate` and `adjust`, and mouse clicks end in `activate` too, so both follow the same
 * rules. The returned choice tells the caller what to carry out; quitting and applying preferences
 * are left to it.
 */
#include "app/window/PauseScreen.hpp"

#include <algorithm>
#include <cmath>
#include <imgui.h>
#include <string>

namespace app {

namespace {

// Sizes in reference pixels of a 1280 x 720 screen; a row stays above the 48 a thumb needs.
constexpr float kPanelWidth = 560;
constexpr float kRowHeight = 52;
constexpr float kRowGap = 8;
constexpr float kTitleHeight = 72;
constexpr float kMargin = 24;

enum class Kind { Button, Toggle, Volume };

// Points into `p`, so writing through the result changes the caller's preferences; null for an id
// that is not a volume. `flagOf` works the same way for the toggles.
float* volumeOf(std::string_view id, Preferences& p) {
    if (id == "master") {
        return &p.masterVolume;
    }
    if (id == "music") {
        return &p.musicVolume;
    }
    return id == "effects" ? &p.effectsVolume : nullptr;
}

bool* flagOf(std::string_view id, Preferences& p) {
    if (id == "mute") {
        return &p.mute;
    }
    if (id == "fullscreen") {
        return &p.fullscreen;
    }
    if (id == "shadows") {
        return &p.shadows;
    }
    return id == "multisampling" ? &p.multisampling : nullptr;
}

} // namespace

// One row of the menu. The id links the row to `activate`, `adjust` and the focus mark, and the
// kind decides how `draw` treats it.
struct PauseScreen::Item {
    const char* id;
    const char* label;
    Kind kind;
};

void PauseScreen::open(bool inLevel) {
    open_ = true;
    inLevel_ = inLevel;
    page_ = Page::Main;
    // A drag left over from an earlier showing must not go on moving a volume.
    dragged_.clear();
}

std::vector<PauseScreen::Item> PauseScreen::items() const {
    if (page_ == Page::Settings) {
        // A Volume id listed here must be known to `volumeOf` and a Toggle id to `flagOf`, because
        // `draw` dereferences their results without a check.
        return {{"master", "Master volume", Kind::Volume},
                {"music", "Music", Kind::Volume},
                {"effects", "Effects", Kind::Volume},
                {"mute", "Mute", Kind::Toggle},
                {"fullscreen", "Fullscreen", Kind::Toggle},
                {"shadows", "Shadows", Kind::Toggle},
                {"multisampling", "Multisampling", Kind::Toggle},
                {"back", "Back", Kind::Button}};
    }
    std::vector<Item> main{{"resume", "Resume", Kind::Button},
                           {"settings", "Settings", Kind::Button}};
    if (inLevel_) {
        main.push_back({"garage", "Quit to garage", Kind::Button});
    }
    main.push_back({"desktop", "Quit to desktop", Kind::Button});
    return main;
}

namespace {

/// The panel's scale: the screens' own (by the window's short side), less when the panel would
/// not fit the window.
float panelScale(int width, int height, std::size_t rows) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float panelHeight =
        kTitleHeight + static_cast<float>(rows) * (kRowHeight + kRowGap) + 2 * kMargin;
    // At 1280 x 720 the eight settings rows need 72 + 8 * 60 + 48 = 600, so the first term decides
    // and the scale is 1. The height term takes over only when the panel passes 720, which takes
    // eleven rows.
    return std::min({std::min(w, h) / 720.0f, h / panelHeight, w / (kPanelWidth + 2 * kMargin)});
}

} // namespace

std::vector<FocusTarget> PauseScreen::targets(int width, int height) const {
    const auto list = items();
    const float s = panelScale(width, height, list.size());
    const float panelHeight =
        (kTitleHeight + static_cast<float>(list.size()) * (kRowHeight + kRowGap) + kMargin) * s;
    const float left = (static_cast<float>(width) - kPanelWidth * s) / 2;
    // With four rows at 1280 x 720 the content is 72 + 4 * 60 + 24 = 336 tall, so the first row
    // starts at 192 + 72 = 264 and the next at 324.
    float top = (static_cast<float>(height) - panelHeight) / 2 + kTitleHeight * s;
    std::vector<FocusTarget> out;
    for (const Item& item : list) {
        // The last field marks rows that `adjust` can change, which are the toggles and volumes.
        out.push_back(
            {item.id, {left, top, kPanelWidth * s, kRowHeight * s}, item.kind != Kind::Button});
        top += (kRowHeight + kRowGap) * s;
    }
    return out;
}

PauseScreen::Choice PauseScreen::activate(std::string_view id, Preferences& preferences) {
    // Toggles are tried first; a volume id matches nothing in this method and ends as None, since
    // volumes change through `adjust` or a drag.
    if (bool* flag = flagOf(id, preferences)) {
        *flag = !*flag;
        return Choice::PreferencesChanged;
    }
    if (id == "resume") {
        return back();
    }
    if (id == "settings") {
        page_ = Page::Settings;
    } else if (id == "back") {
        return back();
    } else if (id == "garage") {
        open_ = false;
        return Choice::QuitToGarage;
    } else if (id == "desktop") {
        // Unlike quitting to the garage, this leaves the menu open.
        return Choice::QuitToDesktop;
    }
    return Choice::None;
}

PauseScreen::Choice PauseScreen::adjust(std::string_view id, int direction,
                                        Preferences& preferences) {
    if (float* volume = volumeOf(id, preferences)) {
        // In steps of a tenth, landing on whole tenths from anywhere.
        const float tenths = std::round(*volume * 10) + static_cast<float>(direction);
        *volume = std::clamp(tenths / 10, 0.0f, 1.0f);
        // A volume of 0.34 stepped up rounds to 3 tenths and becomes 0.4. A change is reported
        // even when the clamp undoes the step, as at 1.0 stepped up.
        return Choice::PreferencesChanged;
    }
    // A toggle flips whichever way it is adjusted, as the direction is not used.
    return flagOf(id, preferences) != nullptr ? activate(id, preferences) : Choice::None;
}

PauseScreen::Choice PauseScreen::back() {
    // Leaves one level at a time: from the settings the menu stays open, hence None, and only from
    // the main page does it close and resume.
    if (page_ == Page::Settings) {
        page_ = Page::Main;
        return Choice::None;
    }
    open_ = false;
    return Choice::Resume;
}

PauseScreen::Choice PauseScreen::draw(ImFont* font, int width, int height, Preferences& preferences,
                                      const FocusTarget* focused) {
    const auto list = items();
    const auto places = targets(width, height);
    // Taken back from the row height, so that what is painted matches the scale `targets` used,
    // and thus the areas that take clicks.
    const float s = places.empty() ? 1 : places.front().rect.height / kRowHeight;
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    const ImVec2 screen(static_cast<float>(width), static_cast<float>(height));
    draw.AddRectFilled(ImVec2(0, 0), screen, IM_COL32(0, 0, 0, 150));
    const float left = places.front().rect.x;
    const float right = left + kPanelWidth * s;
    const float top = places.front().rect.y - kTitleHeight * s;
    const float bottom = places.back().rect.y + places.back().rect.height + kMargin * s;
    draw.AddRectFilled(ImVec2(left - kMargin * s, top - kMargin * s),
                       ImVec2(right + kMargin * s, bottom), IM_COL32(24, 26, 34, 255), 12 * s);
    const char* title = page_ == Page::Settings ? "Settings" : inLevel_ ? "Paused" : "Menu";
    const float titleSize = 44 * s;
    const ImVec2 titleExtent = font->CalcTextSizeA(titleSize, 1e6f, 0, title);
    draw.AddText(font, titleSize, ImVec2((left + right - titleExtent.x) / 2, top),
                 IM_COL32(255, 255, 255, 255), title);

    const ImGuiIO& io = ImGui::GetIO();
    Choice choice = Choice::None;
    // Ends a drag wherever the pointer is, even off the row it began on.
    if (!ImGui::IsMouseDown(0)) {
        dragged_.clear();
    }
    // `list` is a copy made before any click is handled, so a click that switches the page still
    // finishes this frame with the old rows and shows the new page on the next one.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Item& item = list[i];
        const render::ScreenRect& r = places[i].rect;
        const ImVec2 min(r.x, r.y), max(r.x + r.width, r.y + r.height);
        const bool hovered = r.contains(io.MousePos.x, io.MousePos.y);
        draw.AddRectFilled(min, max,
                           hovered ? IM_COL32(70, 74, 92, 255) : IM_COL32(48, 52, 66, 255), 8 * s);
        if (focused != nullptr && focused->id == item.id) {
            draw.AddRect(ImVec2(min.x - 3 * s, min.y - 3 * s), ImVec2(max.x + 3 * s, max.y + 3 * s),
                         IM_COL32(250, 200, 40, 255), 10 * s, 0, 4 * s);
        }
        const float textSize = 28 * s;
        std::string label = item.label;
        if (item.kind == Kind::Toggle) {
            // Read before the click below is handled, so a clicked toggle shows its new state on
            // the next frame.
            label += *flagOf(item.id, preferences) ? ": on" : ": off";
        }
        const ImVec2 extent = font->CalcTextSizeA(textSize, 1e6f, 0, label.c_str());
        const float textY = r.y + (r.height - extent.y) / 2;
        if (item.kind == Kind::Volume) {
            draw.AddText(font, textSize, ImVec2(r.x + 16 * s, textY), IM_COL32(255, 255, 255, 255),
                         label.c_str());
            // The bar takes the right half of the row.
            const float barLeft = r.x + r.width * 0.5f, barRight = r.x + r.width - 16 * s;
            const float midY = r.y + r.height / 2;
            float& volume = *volumeOf(item.id, preferences);
            const bool pressedHere = ImGui::IsMouseClicked(0) && hovered;
            if (pressedHere) {
                dragged_ = item.id;
            }
            // The drag is tied to the row's id rather than to hovering, so the pointer may stray
            // off the row while the button is held.
            if (dragged_ == item.id && ImGui::IsMouseDown(0)) {
                // At scale 1 in a 1280 wide window the bar runs from 640 to 904, so a pointer at
                // 772 gives 132 / 264 = 0.5; beyond either end the value stays at 0 or 1.
                const float v =
                    std::clamp((io.MousePos.x - barLeft) / (barRight - barLeft), 0.0f, 1.0f);
                // Holding the knob still reports nothing, so the caller hears of a change only
                // when the value moves.
                if (v != volume) {
                    volume = v;
                    choice = Choice::PreferencesChanged;
                }
            }
            // Computed after the drag, so the knob follows the pointer within the same frame.
            const float knob = barLeft + volume * (barRight - barLeft);
            draw.AddRectFilled(ImVec2(barLeft, midY - 4 * s), ImVec2(barRight, midY + 4 * s),
                               IM_COL32(30, 30, 36, 255), 4 * s);
            draw.AddRectFilled(ImVec2(barLeft, midY - 4 * s), ImVec2(knob, midY + 4 * s),
                               IM_COL32(250, 200, 40, 255), 4 * s);
            draw.AddCircleFilled(ImVec2(knob, midY), 14 * s, IM_COL32(245, 245, 245, 255));
            // Volume rows skip the click handling below.
            continue;
        }
        draw.AddText(font, textSize, ImVec2((r.x * 2 + r.width - extent.x) / 2, textY),
                     IM_COL32(255, 255, 255, 255), label.c_str());
        // A click: pressed and released on the same item.
        if (ImGui::IsMouseReleased(0) && hovered &&
            r.contains(io.MouseClickedPos[0].x, io.MouseClickedPos[0].y) &&
            choice == Choice::None) {
            choice = activate(item.id, preferences);
        }
    }
    return choice;
}

} // namespace app
