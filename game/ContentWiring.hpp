#pragma once

#include "platform/scenedata/Diagnostic.hpp"

#include <vector>

namespace scenedata {
struct Content;
}

namespace game {

/// What must agree between the scenes of a checked content for the game to work, and that no
/// single file can get wrong on its own:
///  - every level's CarSpawner holds the templates of the garage's carousel (the first
///    CarSelector of the build), in the same order, since the car index chosen in the garage
///    indexes the spawner's list;
///  - every picture of a level picker (LevelSecSC) and every fixed level (LevelManager) names
///    a scene of the build list, since that name is what the play button loads.
/// Scenes are searched with the templates they place. Each spawner is reported at its first
/// difference; faults name the scene file and the object path ("file: Level: ...").
std::vector<scenedata::Diagnostic> checkWiring(const scenedata::Content& content);

} // namespace game
