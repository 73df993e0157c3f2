#pragma once

#include "app/input/PlayerAction.hpp"
#include "app/window/GameView.hpp"

#include <vector>

namespace app {

/// What the player did on screen in one drawn frame, as player actions in order: SkipAd for the
/// ad's close button, Click and Slide (with the slider's value as the pointer left it) for the
/// widgets.
std::vector<PlayerAction> screenActions(const ViewInput& input);

} // namespace app
