/*
 * Drives the pause screen without a window: a test opens it, sends it item ids as a player's
 * choices, and checks the returned choice, the page and the changed preferences. The screen must
 * be opened before it is used, and the flag given to open says whether a level is running.
 * Preferences belong to the caller and are passed into each call that may change them.
 */
#include "app/window/PauseScreen.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using app::PauseScreen;
using Choice = PauseScreen::Choice;

// The ids keep the order of the targets, so comparing the lists checks the order of the items as
// well as their presence.
std::vector<std::string> ids(const PauseScreen& screen) {
    std::vector<std::string> out;
    for (const auto& t : screen.targets(1280, 720)) {
        out.push_back(t.id);
    }
    return out;
}

TEST(PauseScreen, ItsFirstPageOffersTheGarageOnlyInALevel) {
    PauseScreen screen;
    screen.open(true);
    EXPECT_EQ(ids(screen), (std::vector<std::string>{"resume", "settings", "garage", "desktop"}));
    screen.open(false);
    EXPECT_EQ(ids(screen), (std::vector<std::string>{"resume", "settings", "desktop"}));
}

TEST(PauseScreen, ChoicesAndBackWalkThePages) {
    app::Preferences p;
    PauseScreen screen;
    screen.open(true);
    EXPECT_EQ(screen.activate("settings", p), Choice::None);
    EXPECT_EQ(screen.page(), PauseScreen::Page::Settings);
    EXPECT_EQ(screen.activate("mute", p), Choice::PreferencesChanged);
    EXPECT_TRUE(p.mute);
    // The step is -1 and yet fullscreen ends up on, so a switch does not read the direction as off
    // or on.
    EXPECT_EQ(screen.adjust("fullscreen", -1, p), Choice::PreferencesChanged);
    EXPECT_TRUE(p.fullscreen);
    EXPECT_EQ(screen.back(), Choice::None); // Settings -> the first page
    EXPECT_TRUE(screen.isOpen());
    EXPECT_EQ(screen.page(), PauseScreen::Page::Main);
    // On the first page there is nothing to go back to, so back closes the screen and resumes the
    // game.
    EXPECT_EQ(screen.back(), Choice::Resume);
    EXPECT_FALSE(screen.isOpen());

    screen.open(true);
    EXPECT_EQ(screen.activate("garage", p), Choice::QuitToGarage);
    EXPECT_FALSE(screen.isOpen());
    screen.open(false);
    EXPECT_EQ(screen.activate("desktop", p), Choice::QuitToDesktop);
    screen.open(false);
    EXPECT_EQ(screen.activate("resume", p), Choice::Resume);
    EXPECT_FALSE(screen.isOpen());
}

TEST(PauseScreen, AVolumeMovesInTenthsWithinZeroAndOne) {
    app::Preferences p;
    PauseScreen screen;
    screen.open(true);
    screen.activate("settings", p);
    p.musicVolume = 0.33f;
    EXPECT_EQ(screen.adjust("music", -1, p), Choice::PreferencesChanged);
    // The result lands on a tenth: 0.33 goes down to 0.2, not to 0.23.
    EXPECT_FLOAT_EQ(p.musicVolume, 0.2f);
    for (int i = 0; i < 5; ++i) {
        // Two of the five steps bring 0.2 to zero, and the other three must leave it there.
        screen.adjust("music", -1, p);
    }
    EXPECT_EQ(p.musicVolume, 0);
    screen.adjust("master", 1, p);
    EXPECT_EQ(p.masterVolume, 1);
    EXPECT_EQ(screen.adjust("back", 1, p), Choice::None);
}

// A thumb reaches every item, and the Settings page fits the window, landscape or portrait.
TEST(PauseScreen, ItemsStayReachableAndOnScreenInAnyWindow) {
    const std::pair<int, int> windows[] = {{1280, 720}, {720, 1280}, {1920, 1080}, {640, 360}};
    for (const auto& [w, h] : windows) {
        app::Preferences p;
        PauseScreen screen;
        screen.open(true);
        screen.activate("settings", p);
        const auto targets = screen.targets(w, h);
        ASSERT_EQ(targets.size(), 8u);
        for (const auto& t : targets) {
            // The least height shrinks with the shorter side but never exceeds 48: 640x360 asks
            // for 24, while 1920x1080 would give 72 and is held to 48.
            EXPECT_GE(t.rect.height,
                      std::min(48.0f, 48.0f * static_cast<float>(std::min(w, h)) / 720))
                << t.id << " in " << w << "x" << h;
            EXPECT_GE(t.rect.x, 0);
            EXPECT_GE(t.rect.y, 0);
            EXPECT_LE(t.rect.x + t.rect.width, static_cast<float>(w));
            EXPECT_LE(t.rect.y + t.rect.height, static_cast<float>(h));
        }
    }
}

} // namespace
