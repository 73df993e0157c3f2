#pragma once

#include "app/window/FocusRing.hpp"
#include "app/window/Preferences.hpp"

#include <string_view>
#include <vector>

struct ImFont;

namespace app {

/// The window's own menu over the game, opened with Esc or a gamepad's Start: its first page
/// offers Resume, Settings, Quit to garage (in a level) and Quit to desktop; the Settings page
/// sets the volumes, mute, fullscreen and the picture quality, each applied as it changes. It is
/// the frontend's, not the game's: no scene knows of it. The pointer, the focus ring's targets
/// and `activate`/`adjust` reach the same items.
class PauseScreen {
public:
    enum class Page { Main, Settings };
    /// What the player chose on the screen in one frame.
    enum class Choice { None, Resume, QuitToGarage, QuitToDesktop, PreferencesChanged };

    /// Opens the first page; `inLevel` offers Quit to garage.
    void open(bool inLevel);
    void close() { open_ = false; }
    bool isOpen() const { return open_; }
    Page page() const { return page_; }

    /// The items of the page on a window of that size, with their rectangles, for the focus.
    std::vector<FocusTarget> targets(int width, int height) const;
    /// Draws the page over everything in the current ImGui frame, with `focused` outlined, and
    /// carries out what the pointer did to its items this frame.
    Choice draw(ImFont* font, int width, int height, Preferences& preferences,
                const FocusTarget* focused);
    /// Enter or a gamepad's A on the item `id`: presses a button, flips a toggle.
    Choice activate(std::string_view id, Preferences& preferences);
    /// Left or right on the item `id`: a volume moves by a tenth; a toggle flips.
    Choice adjust(std::string_view id, int direction, Preferences& preferences);
    /// Esc or a gamepad's B: from Settings back to the first page, from there back to the game.
    Choice back();

private:
    struct Item;
    std::vector<Item> items() const;

    bool open_ = false;
    bool inLevel_ = false;
    Page page_ = Page::Main;
    std::string dragged_; // the slider the pointer holds
};

} // namespace app
