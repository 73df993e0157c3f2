/*
 * Turns what one drawn frame reports into player actions, the ad's close first and then the
 * widgets' in their order; a kind other than Click becomes a Slide with its value.
 */
#include "app/window/ScreenActions.hpp"

namespace app {

std::vector<PlayerAction> screenActions(const ViewInput& input) {
    std::vector<PlayerAction> actions;
    if (input.closeAd) {
        actions.emplace_back(PlayerAction::SkipAd{});
    }
    for (const render::ScreenAction& a : input.actions) {
        if (a.kind == render::ScreenAction::Kind::Click) {
            actions.emplace_back(PlayerAction::Click{a.path});
        } else {
            actions.emplace_back(PlayerAction::Slide{a.path, a.value});
        }
    }
    return actions;
}

} // namespace app
