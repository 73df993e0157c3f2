/*
 * Builds a plain-text snapshot of the running game from the active scene, the clock, the player's
 * car, the audio and the ad service. The snapshot is put together in one pass and changes nothing,
 * with collectButtons walking the object tree for the button part.
 */
#include "app/GameStateReport.hpp"

#include "app/GameSession.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <cstdio>

namespace app {

namespace {

// An inactive object ends the walk for its whole subtree, since nothing below it can be active in
// the hierarchy either.
void collectButtons(const engine::GameObject& o, std::string& out) {
    if (!o.activeInHierarchy()) {
        return;
    }
    if (const auto* b = o.getComponent<engine::Button>(); b != nullptr && b->interactable()) {
        out += "  " + o.path() + "\n";
    }
    for (const auto& child : o.children()) {
        collectButtons(*child, out);
    }
}

} // namespace

std::string describeState(GameSession& session) {
    engine::Engine& e = session.engine();
    const engine::Scene& scene = e.scenes().activeScene();
    char clock[96];
    // The cast makes the frame count match %llu whatever integer type the engine uses.
    std::snprintf(clock, sizeof clock, "frame %llu, game time %.3f s, time scale %.2f",
                  static_cast<unsigned long long>(e.time().frameCount()), e.time().time(),
                  static_cast<double>(e.time().timeScale()));
    std::string out = "scene: " + scene.name() + " (build index " +
                      std::to_string(scene.buildIndex()) + ")\n" + clock + "\n";
    const engine::GameObject* player = session.playerCar();
    out += "car: " + (player != nullptr ? player->name() : std::string("none")) + "\n";
    out += "buttons:\n";
    for (const auto& root : scene.roots()) {
        collectButtons(*root, out);
    }
    out += "playing:";
    // Set only once a clip line is written, so skipped empty sources still end in "playing:
    // nothing".
    bool any = false;
    for (const auto& source : e.audio().playingSources()) {
        if (!source) {
            continue;
        }
        const auto clip = source->playingClip();
        out += "\n  " + (clip ? clip->name : std::string("?")) + " on " +
               source->gameObject().path() + (source->mute ? " (muted)" : "");
        any = true;
    }
    out += any ? "\n" : " nothing\n";
    // The service lookup may give null, and then the ad line is left out.
    if (const auto* sdk = e.findService<ads::AdsSdk>(); sdk != nullptr && sdk->isShowing()) {
        out += "ad: an interstitial covers the game (skip-ad skips it)\n";
    }
    return out;
}

} // namespace app
