/*
 * Checks a button that shows and hides a panel. The button keeps its own open flag, which starts
 * false whatever the panel's state, and each press flips it and applies it to the panel.
 */
#include "game/garage/colorButtonAcKapaSC.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>
#include <vector>

using engine::Engine;
using engine::GameObject;
using game::colorButtonAcKapaSC;

namespace {

/// The panel's active flag after each press, for a panel that starts shown or hidden.
std::vector<bool> pressThreeTimes(bool panelStartsActive) {
    Engine e;
    GameObject& panel = e.createObject("colour panel");
    panel.setActive(panelStartsActive);
    auto& button = e.createObject("colour button").addComponent<colorButtonAcKapaSC>();
    button.panel = panel;
    // False even for a panel that starts shown, so the first press there leaves it shown and only
    // the second hides it.
    EXPECT_FALSE(button.panelAcik());
    std::vector<bool> shown;
    for (int i = 0; i < 3; ++i) {
        button.PaneliAcKapa();
        // From the first press on, flag and panel agree.
        EXPECT_EQ(button.panelAcik(), panel.activeSelf());
        shown.push_back(panel.activeSelf());
    }
    return shown;
}

} // namespace

TEST(colorButtonAcKapaSC, FirstPressShowsThePanelWhateverItsStartingState) {
    EXPECT_EQ(pressThreeTimes(false), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(pressThreeTimes(true), (std::vector<bool>{true, false, true}));
}

TEST(colorButtonAcKapaSC, MissingPanelIsReportedAndThePressSkipped) {
    Engine e;
    auto& button = e.createObject("colour button").addComponent<colorButtonAcKapaSC>();
    testing_support::LogCapture log(e.log());
    button.PaneliAcKapa();
    EXPECT_EQ(log.messages(engine::LogLevel::Error).size(), 1u);
    // The skipped press must not flip the flag either.
    EXPECT_FALSE(button.panelAcik());
}
