/*
 * Draws one frame in layers: the 3D scene, the game's own screens, the HUD text, an overlay and,
 * over all of them, an advertisement. draw() sets the order and returns what the player did on the
 * screens and on the ad's close button. The layers share the font, layout and pictures that
 * screens_ holds, and the HUD reads the draw-call count that the scene's rendering left in stats_.
 */
#include "app/window/GameView.hpp"

#include "app/window/TouchControls.hpp"
#include "game/PlayerCar.hpp"
#include "game/music/OtoSoundtrackSC.hpp"
#include "game/music/SoundtrackManager.hpp"
#include "game/music/StartSoundtrackSC.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/vehicle/CarController.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <imgui.h>
#include <string>

namespace app {

namespace {

/// The music track playing and heard, or null.
const engine::AudioClip* trackPlaying(const engine::Engine& engine) {
    // The first match in the engine's order wins. A source counts as music by the soundtrack
    // component on its own object, so sound effects are passed over, as are muted sources.
    for (const auto& ref : engine.audio().playingSources()) {
        const engine::AudioSource* source = ref.get();
        if (source == nullptr || source->mute || !source->playingClip()) {
            continue;
        }
        const engine::GameObject& o = source->gameObject();
        if (o.getComponent<game::SoundtrackManager>() != nullptr ||
            o.getComponent<game::OtoSoundtrackSC>() != nullptr ||
            o.getComponent<game::StartSoundtrackSC>() != nullptr) {
            return source->playingClip().get();
        }
    }
    return nullptr;
}

} // namespace

const vehicle::CarController* drivenCar(const engine::Engine& engine) {
    const engine::GameObject* player = engine.findWithTag(game::playerTag);
    // The menu scene is ruled out by name, so a tagged car that is only on display there does not
    // count as driven.
    if (player == nullptr || engine.scenes().activeScene().name() == "menu") {
        return nullptr;
    }
    return player->getComponentInChildren<vehicle::CarController>();
}

GameView::GameView(const std::filesystem::path& contentDir) : screens_(contentDir / "pictures") {
    // The scene renderer and the screens use one picture store. The pointer leads into this
    // object's own screens_ member.
    scene_.setPictures(&screens_.pictures());
}

ViewInput GameView::draw(const engine::Engine& engine, int width, int height, float deltaSeconds,
                         const Hud& hud, const Overlay& overlay) {
    // Rendering comes before drawHud(), which prints this frame's stats_.drawCalls.
    stats_ = scene_.render(drawList_.read(engine), width, height);
    screens_.begin(width, height, deltaSeconds);
    const auto* sdk = engine.findService<ads::AdsSdk>();
    const bool adShowing = sdk != nullptr && sdk->isShowing();
    ViewInput input;
    // The screens are drawn in every case; an ad or a covering overlay only turns the flag false.
    input.actions = screens_.drawScene(engine, !adShowing && !overlay.coversGame);
    drawHud(engine, hud);
    if (overlay.draw && !adShowing) {
        overlay.draw(screens_.font());
    }
    // Drawn after the HUD into the same foreground list, so the ad's opaque background hides it.
    if (adShowing) {
        input.closeAd = drawAd();
    }
    screens_.finish();
    return input;
}

// Collects the lines that apply this frame into one string, then draws them as a single block at
// the top left. The touch controls come first and do not depend on there being any text.
void GameView::drawHud(const engine::Engine& engine, const Hud& hud) {
    if (hud.touch != nullptr) {
        hud.touch->draw(*ImGui::GetForegroundDrawList());
    }
    std::string lines;
    char buffer[96];
    if (const auto* car = drivenCar(engine)) {
        // The sign is dropped, so a speed of -10 while reversing shows as "36 km/h".
        std::snprintf(buffer, sizeof buffer, "%.0f km/h\n", std::abs(car->speed()) * 3.6);
        lines += buffer;
    }
    // Shown only when time does not run at normal speed: a scale of 0.25 gives "time x0.25".
    if (const float scale = engine.time().timeScale(); scale != 1.0f) {
        std::snprintf(buffer, sizeof buffer, "time x%.2g\n", scale);
        lines += buffer;
    }
    if (const engine::AudioClip* track = hud.heard ? trackPlaying(engine) : nullptr) {
        lines += "playing: " + track->name + "\n";
    }
    // A negative rate leaves out the frame counter, and with it the line on starved sound blocks,
    // which also needs hud.heard.
    if (hud.framesPerSecond >= 0) {
        std::snprintf(buffer, sizeof buffer, "%.0f fps, %d draw calls\n", hud.framesPerSecond,
                      stats_.drawCalls);
        lines += buffer;
        if (hud.heard) {
            std::snprintf(buffer, sizeof buffer, "%llu starved sound blocks\n",
                          static_cast<unsigned long long>(hud.starvedSoundBlocks));
            lines += buffer;
        }
    }
    if (lines.empty()) {
        return;
    }
    const float scale = screens_.layout().scale();
    const float size = 22 * scale;
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    const ImVec2 at(12 * scale, 12 * scale);
    // Long lines wrap inside the window rather than run off its edge.
    const float wrap = std::max(size * 4, ImGui::GetIO().DisplaySize.x - 2 * at.x);
    // Measured with the same size and wrap width as the text is drawn with, so the box fits the
    // wrapped lines. The lower limit of four text sizes keeps the wrap width above zero in a tiny
    // window, as ImGui takes zero to mean no wrapping.
    const ImVec2 extent = screens_.font()->CalcTextSizeA(size, 1e6f, wrap, lines.c_str());
    draw.AddRectFilled(ImVec2(at.x - 6, at.y - 4), ImVec2(at.x + extent.x + 6, at.y + extent.y),
                       IM_COL32(0, 0, 0, 140), 6);
    draw.AddText(screens_.font(), size, at, IM_COL32(255, 255, 255, 255), lines.c_str(), nullptr,
                 wrap);
}

// Paints the whole window and returns true only in the frame where a click on the close button is
// completed.
bool GameView::drawAd() {
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 screen = io.DisplaySize;
    const float scale = screens_.layout().scale();
    ImDrawList& draw = *ImGui::GetForegroundDrawList();
    draw.AddRectFilledMultiColor(ImVec2(0, 0), screen, IM_COL32(40, 20, 90, 255),
                                 IM_COL32(40, 20, 90, 255), IM_COL32(200, 40, 120, 255),
                                 IM_COL32(200, 40, 120, 255));
    const char* title = "ADVERTISEMENT";
    const float titleSize = 72 * scale;
    const ImVec2 extent = screens_.font()->CalcTextSizeA(titleSize, 1e6f, 0, title);
    draw.AddText(screens_.font(), titleSize,
                 ImVec2((screen.x - extent.x) / 2, (screen.y - extent.y) / 2),
                 IM_COL32(255, 255, 255, 255), title);
    // The place comes from adCloseButton(), so what is drawn and what is tested for clicks cannot
    // drift apart.
    const render::ScreenRect close =
        adCloseButton(static_cast<int>(screen.x), static_cast<int>(screen.y));
    const float side = close.width;
    const ImVec2 min(close.x, close.y);
    const ImVec2 max(close.x + side, close.y + side);
    // A corner radius of half the side turns the square into a disc.
    draw.AddRectFilled(min, max, IM_COL32(0, 0, 0, 200), side / 2);
    const float pad = side * 0.3f;
    draw.AddLine(ImVec2(min.x + pad, min.y + pad), ImVec2(max.x - pad, max.y - pad),
                 IM_COL32(255, 255, 255, 255), 4 * scale);
    draw.AddLine(ImVec2(max.x - pad, min.y + pad), ImVec2(min.x + pad, max.y - pad),
                 IM_COL32(255, 255, 255, 255), 4 * scale);
    // Both the press and the release must lie on the button, so a drag that starts elsewhere and
    // ends here does not close the ad.
    return ImGui::IsMouseReleased(0) &&
           close.contains(io.MouseClickedPos[0].x, io.MouseClickedPos[0].y) &&
           close.contains(io.MousePos.x, io.MousePos.y);
}

render::ScreenRect GameView::adCloseButton(int width, int height) {
    const float scale = render::ScreenLayout(width, height).scale();
    // At a scale of 1 in a window 1280 wide, the button is 64 on a side with its left edge at 1280
    // - 64 - 16 = 1200 and its top at 16.
    const float side = 64 * scale;
    return {static_cast<float>(width) - side - 16 * scale, 16 * scale, side, side};
}

std::vector<std::string> GameView::untoldPictureProblems() {
    std::vector<std::string> untold;
    for (const auto& [sprite, problem] : screens_.pictures().problems()) {
        // insert() reports true only for a sprite not seen before, so each sprite is told once,
        // even if its problem later changes.
        if (toldPictures_.insert(sprite).second) {
            untold.push_back("the sprite '" + sprite +
                             "' is drawn without its picture: " + problem);
        }
    }
    return untold;
}

} // namespace app
