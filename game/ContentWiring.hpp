#pragma once

#include "platform/scenedata/Diagnostic.hpp"

#include <vector>

namespace scenedata {
struct Content;
}

namespace game {

/// What `checkWiring` found: faults break the game; warnings are likely mistakes.
struct WiringReport {
    std::vector<scenedata::Diagnostic> faults;
    std::vector<scenedata::Diagnostic> warnings;
};

/// What must agree between the scenes and templates of a checked content for the game to work,
/// and that no single file can get wrong on its own. Faults:
///  - every level's CarSpawner holds the templates of the garage's carousel (the first
///    CarSelector of the build), in the same order, since the car index chosen in the garage
///    indexes the spawner's list;
///  - every picture of a level picker (LevelSecSC) and every fixed level (LevelManager) names
///    a scene of the build list, since that name is what the play button loads;
///  - every car of the carousel and of the spawners is tagged "Player" (the camera, the
///    spawned car's driving and the crash all find the player's car by that tag), on a layer
///    that every AI car's RagdollYaratCs (isAI) names in tetiklemeKatmanlari (else AI cars
///    never react to it).
/// Warnings:
///  - a run end's Restart button (VelmarAds.restartBtn) that loads a scene other than its own
///    (a level copied from another that still restarts the original);
///  - a DetachChildOnEnable without parentObject or childObject, which never releases anything.
/// Scenes are searched with the templates they place. Each spawner is reported at its first
/// difference. A fault stands where the value is written ("file:line:column: Level: ..."), in
/// the template's file for a template that a scene places (the message then names the scene
/// file and place that place it).
WiringReport checkWiring(const scenedata::Content& content);

} // namespace game
