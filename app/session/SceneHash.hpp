#pragma once

#include <cstdint>

namespace engine {
class Engine;
}

namespace app {

/// A hash of what the active scene is now: the clock (frame, game and real time, time scale)
/// and, for every live object in tree order, its path, its active flag and its world position,
/// rotation and scale and the vertices of a mesh that was changed in play (a dent), bit for bit.
/// Two runs that agree frame by frame on it went the same way.
std::uint64_t sceneHash(engine::Engine& engine);

} // namespace app
