#pragma once

#include "platform/render/SceneRenderer.hpp"
#include "platform/render/ScreenRenderer.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

struct ImFont;

namespace engine {
class Engine;
}
namespace vehicle {
class CarController;
}

namespace app {

class TouchControls;

/// The small display over the game that a player wants.
struct Hud {
    /// Frames per second to show; below 0 shows none.
    double framesPerSecond = -1;
    /// The touch controls to show over the level, or none.
    const TouchControls* touch = nullptr;
    /// Whether the game is heard: a silent game (--mute, no sound device) names no track.
    bool heard = true;
    /// Shown beside the frames per second: the blocks the sound device got silence for.
    std::uint64_t starvedSoundBlocks = 0;
};

/// The player's car while a level is played (outside the garage), or null.
const vehicle::CarController* drivenCar(const engine::Engine& engine);

/// What the window draws over the game's screens and HUD: its own menu, or the mark of the
/// focused widget.
struct Overlay {
    /// The game's widgets take no pointer input while the overlay covers them.
    bool coversGame = false;
    /// Draws into the frame's ImGui context with the screens' font; may be empty.
    std::function<void(ImFont*)> draw;
};

/// What the player did in one drawn frame, for the caller to carry out through the program's
/// commands.
struct ViewInput {
    std::vector<render::ScreenAction> actions;
    /// The close button of the ad on screen was clicked.
    bool closeAd = false;
};

/// Draws what the player sees of a game into the bound framebuffer of the current OpenGL
/// context: the active scene in 3D, its screens, the HUD (the speed of the player's car, the
/// time scale when it is not 1, the track playing) and, while the ads SDK shows an ad, the ad's
/// own screen over all of it, which takes every click. Reads the engine, never changes it.
class GameView {
public:
    /// Pictures come from `<contentDir>/pictures`.
    explicit GameView(const std::filesystem::path& contentDir);

    void setPointer(float x, float y, bool down) { screens_.setPointer(x, y, down); }
    /// Draws a frame, `overlay` over the game (but under an ad).
    ViewInput draw(const engine::Engine& engine, int width, int height, float deltaSeconds,
                   const Hud& hud, const Overlay& overlay = {});
    /// The player's picture quality: the shadow pass and multisampling, from the next frame.
    void setQuality(bool shadows, bool multisampling) { scene_.setQuality(shadows, multisampling); }
    /// Coarser meshes for far and small objects (on unless turned off), from the next frame.
    void setLevelOfDetail(bool on) { scene_.setLevelOfDetail(on); }
    /// Where the close button of the ad's screen lies on a window of that size.
    static render::ScreenRect adCloseButton(int width, int height);
    /// What the last `draw` drew of the scene.
    const render::RenderStats& stats() const { return stats_; }
    /// "file: what is wrong" for each picture that could not be read and that this has not
    /// returned before, so that each is told once.
    std::vector<std::string> untoldPictureProblems();

private:
    void drawHud(const engine::Engine& engine, const Hud& hud);
    bool drawAd();

    render::SceneDrawCache drawList_;
    render::SceneRenderer scene_;
    render::ScreenRenderer screens_;
    render::RenderStats stats_;
    std::set<std::string, std::less<>> toldPictures_;
};

} // namespace app
