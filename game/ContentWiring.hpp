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
/// difference. A fault stands where the value is written ("file:line:column: Level: ..."), in
/// the template's file for a template that a scene places (the message then names the scene
/// file and place that place it).
std::vector<scenedata::Diagnostic> checkWiring(const scenedata::Content& content);

} // namespace game
