#pragma once

namespace scenedata {
class Registry;
}

namespace game {

/// Registers every component of the game for scene data.
void registerGameComponents(scenedata::Registry& registry);

/// Sets the game's shared statics back to their values at process start (car index 0, no
/// level recorded, no run end counted), as a new process would have them.
void resetSharedStatics();

} // namespace game
