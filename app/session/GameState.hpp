#pragma once

#include "platform/engine/Math.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}
namespace game {
class VelmarAds;
}

namespace app {

class GameSession;

/// What the player sees now, as facts: what `state` reports.
struct GameState {
    struct Car {
        std::string name;
        engine::Vector3 position;
        /// Along the car's forward, in units/s.
        float speed = 0;
    };
    struct Playing {
        std::string clip;
        std::string source; // path of the audio source's object
        bool muted = false;
        float pitch = 1; // the source's rate of playback
    };

    std::string scene;
    int buildIndex = -1;
    std::uint64_t frame = 0;
    double time = 0; // seconds of game time
    double timeScale = 1;
    /// The player's car on display or on the road; none between scenes.
    std::optional<Car> car;
    /// The chosen car: its place in the garage carousel, and the level chosen in the picker
    /// (none before the picker has shown one).
    int carIndex = 0;
    std::optional<std::string> level;
    /// The stored paint colour code; none before the player has painted.
    std::optional<std::string> paint;
    /// Whether the run-end screen is up, and whether it offers the ad break.
    bool runEnd = false;
    bool adBreak = false;
    /// Whether an interstitial covers the game.
    bool adShowing = false;
    /// Paths of the buttons the player can click, in tree order.
    std::vector<std::string> buttons;
    std::vector<Playing> playing;
};

GameState readState(GameSession& session);

/// The run-end screen that is up in `scene`, or null.
const game::VelmarAds* runEndScreen(const engine::Scene& scene);
/// Whether the run-end screen offers the ad-break pair of buttons.
bool offersAdBreak(const game::VelmarAds& screen);

/// The state as the lines `state` prints.
std::string describeState(const GameState& state);

} // namespace app
