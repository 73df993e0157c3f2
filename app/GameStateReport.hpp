#pragma once

#include <string>

namespace app {

class GameSession;

/// A few lines on what the player sees now: the active scene, the clock and time scale, the
/// player's car, the buttons that can be clicked, the clips that are playing and whether an ad
/// covers the game.
std::string describeState(GameSession& session);

} // namespace app
