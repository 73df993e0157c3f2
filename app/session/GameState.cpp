/*
 * Reads a running session into a plain GameState and renders such a snapshot as text. readState
 * gathers from the active scene, the engine's clock, settings and audio, the game's static choices
 * and the ads SDK; describeState then works from the snapshot alone. The helpers decide what
 * counts as on screen by whether an object is active in the hierarchy, not merely present in the
 * scene.
 */
#include "app/session/GameState.hpp"

#include "app/session/GameSession.hpp"
#include "app/session/SceneWalk.hpp"
#include "game/ads/VelmarAds.hpp"
#include "game/garage/CarSelector.hpp"
#include "game/garage/StoredPaint.hpp"
#include "game/levels/LevelSecSC.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Button.hpp"
#include "platform/vehicle/CarController.hpp"

#include <cstdio>

namespace app {

namespace {

// Walks depth first, a parent before its children. An inactive object ends its whole branch, since
// nothing below it can be active in the hierarchy; a button that is not interactable is left out,
// but its children are still searched.
void collectButtons(const engine::GameObject& o, std::vector<std::string>& out) {
    if (!o.activeInHierarchy()) {
        return;
    }
    if (const auto* b = o.getComponent<engine::Button>(); b != nullptr && b->interactable()) {
        out.push_back(o.path());
    }
    for (const auto& child : o.children()) {
        collectButtons(*child, out);
    }
}

// The reference is tested first because the field may be empty.
bool shown(const engine::Ref<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
}

} // namespace

// An inactive screen may sit in the scene throughout the run, so only an active one counts; the
// first found is returned.
const game::VelmarAds* runEndScreen(const engine::Scene& scene) {
    for (const game::VelmarAds* screen : componentsInScene<game::VelmarAds>(scene)) {
        if (screen->gameObject().activeInHierarchy()) {
            return screen;
        }
    }
    return nullptr;
}

bool offersAdBreak(const game::VelmarAds& screen) {
    return shown(screen.restartBtnAds) || shown(screen.menuBtnAds);
}

GameState readState(GameSession& session) {
    engine::Engine& e = session.engine();
    const engine::Scene& scene = e.scenes().activeScene();
    GameState s;
    s.scene = scene.name();
    s.buildIndex = scene.buildIndex();
    s.frame = e.time().frameCount();
    s.time = e.time().time();
    s.timeScale = e.time().timeScale();
    if (const engine::GameObject* player = session.playerCar()) {
        // The controller may sit on a child of the car. A car without one is still reported, with
        // speed 0.
        const auto* controller = player->getComponentInChildren<vehicle::CarController>();
        s.car = GameState::Car{player->name(), player->position(),
                               controller != nullptr ? controller->speed() : 0.0f};
    }
    s.carIndex = game::CarSelector::carIndex;
    s.level = game::LevelSecSC::gidilecekLevel;
    // Asking for the key first keeps "nothing stored" apart from a stored value, even an empty
    // one.
    if (e.settings().hasKey(game::secilenRenkKey)) {
        s.paint = e.settings().getString(game::secilenRenkKey);
    }
    if (const game::VelmarAds* screen = runEndScreen(scene)) {
        s.runEnd = true;
        s.adBreak = offersAdBreak(*screen);
    }
    if (const auto* sdk = e.findService<ads::AdsSdk>()) {
        s.adShowing = sdk->isShowing();
    }
    for (const auto& root : scene.roots()) {
        collectButtons(*root, s.buttons);
    }
    for (const auto& source : e.audio().playingSources()) {
        // Empty references are skipped, while a source without a clip is still listed, under "?".
        if (source) {
            const auto clip = source->playingClip();
            s.playing.push_back({clip ? clip->name : "?", source->gameObject().path(), source->mute,
                                 source->pitch()});
        }
    }
    return s;
}

std::string describeState(const GameState& s) {
    char line[160];
    std::string out = "scene: " + s.scene + " (build index " + std::to_string(s.buildIndex) + ")\n";
    std::snprintf(line, sizeof line, "frame %llu, game time %.3f s, time scale %.2f\n",
                  static_cast<unsigned long long>(s.frame), s.time, s.timeScale);
    out += line;
    if (s.car) {
        std::snprintf(line, sizeof line, " at (%.2f, %.2f, %.2f), speed %.2f m/s\n",
                      static_cast<double>(s.car->position.x),
                      static_cast<double>(s.car->position.y),
                      static_cast<double>(s.car->position.z), static_cast<double>(s.car->speed));
        // The name is joined outside the fixed buffer, so a long one is not cut.
        out += "car: " + s.car->name + line;
    } else {
        out += "car: none\n";
    }
    out += "chosen: car " + std::to_string(s.carIndex) + ", level " + s.level.value_or("none yet") +
           "\n";
    out += "paint: " + s.paint.value_or("none stored") + "\n";
    out += std::string("run end: ") +
           (!s.runEnd   ? "no"
            : s.adBreak ? "showing, with the ad break"
                        : "showing") +
           "\n";
    out += std::string("ad: ") +
           (s.adShowing ? "an interstitial covers the game (skip-ad skips it)" : "none") + "\n";
    out += "buttons:\n";
    for (const auto& path : s.buttons) {
        out += "  " + path + "\n";
    }
    out += "playing:";
    for (const auto& p : s.playing) {
        out += "\n  " + p.clip + " on " + p.source;
        // Pitch is printed only when it differs from 1: 1.5 adds " at pitch 1.50".
        if (p.pitch != 1) {
            std::snprintf(line, sizeof line, " at pitch %.2f", static_cast<double>(p.pitch));
            out += line;
        }
        out += p.muted ? " (muted)" : "";
    }
    // Each entry begins with its own line break, so this one closes the last entry; with no
    // entries the line reads "playing: nothing".
    out += s.playing.empty() ? " nothing\n" : "\n";
    return out;
}

} // namespace app
