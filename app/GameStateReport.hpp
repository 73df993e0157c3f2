#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace app {

/// A few lines on what the player sees now: the active scene, the clock and time scale, the
/// car on display (the object tagged "Player"), the buttons that can be clicked, the clips that
/// are playing and whether an ad covers the game.
std::string describeState(engine::Engine& engine);

} // namespace app
