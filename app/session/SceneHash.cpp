/*
 * Feeds the engine's clock, the active scene's name and then its object tree, depth first, into
 * one running hash. Two hashes can be compared only if both were fed the same things in the same
 * order, so adding, dropping or moving an add() breaks comparison with hashes stored earlier.
 */
#include "app/session/SceneHash.hpp"

#include "app/session/Fnv1a.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"

#include <string_view>

namespace app {

namespace {

void add(Fnv1a& h, engine::Vector3 v) {
    h.add(v.x);
    h.add(v.y);
    h.add(v.z);
}

void addObject(const engine::GameObject& o, Fnv1a& h) {
    // A destroyed object is left out together with its whole subtree.
    if (o.isDestroyed()) {
        return;
    }
    h.add(o.name());
    h.add(static_cast<std::uint64_t>(o.activeInHierarchy()));
    add(h, o.position());
    const engine::Quaternion r = o.rotation();
    h.add(r.x);
    h.add(r.y);
    h.add(r.z);
    h.add(r.w);
    add(h, o.lossyScale());
    // A mesh of its own is one that something (a dent) changed.
    if (const auto* mesh = o.getComponent<engine::MeshRenderer>(); mesh && mesh->hasOwnMesh()) {
        for (const engine::Vector3 p : mesh->drawnMesh()->positions) {
            add(h, p);
        }
    }
    // With B under A the names and end marks run A B / /, while A and B side by side give A / B /.
    for (const auto& child : o.children()) {
        addObject(*child, h);
    }
    h.add(std::string_view("/")); // the end of the children, so that trees differ from lists
}

} // namespace

std::uint64_t sceneHash(engine::Engine& engine) {
    Fnv1a h;
    h.add(engine.time().frameCount());
    h.add(engine.time().time());
    h.add(engine.time().realTime());
    h.add(engine.time().timeScale());
    const engine::Scene& scene = engine.scenes().activeScene();
    h.add(scene.name());
    for (const auto& root : scene.roots()) {
        addObject(*root, h);
    }
    return h.value();
}

} // namespace app
