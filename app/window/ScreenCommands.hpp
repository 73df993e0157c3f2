#pragma once

#include "app/window/GameView.hpp"

#include <string>
#include <vector>

namespace app {

/// The program's commands that carry out what the player did on screen, in order: `skip-ad`
/// for the ad's close button, `click PATH` and `slide PATH VALUE` for the widgets.
std::vector<std::string> screenCommands(const ViewInput& input);

} // namespace app
