#include "app/session/SceneHash.hpp"

#include "app/session/Fnv1a.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <string_view>

namespace app {

namespace {

void add(Fnv1a& h, engine::Vector3 v) {
    h.add(v.x);
    h.add(v.y);
    h.add(v.z);
}

void addObject(const engine::GameObject& o, Fnv1a& h) {
    if (o.isDestroyed()) {
        return;
    }
    h.add(o.name());
    h.add(static_cast<std::uint64_t>(o.activeInHierarchy()));
    add(h, o.position());
    add(h, o.lossyScale());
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
