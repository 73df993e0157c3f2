#pragma once

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"

#include <vector>

namespace app {

/// Every live component of kind T in `scene`, active or not, in tree order.
template <class T> std::vector<T*> componentsInScene(const engine::Scene& scene) {
    std::vector<T*> found;
    const auto visit = [&found](const auto& self, const engine::GameObject& o) -> void {
        if (o.isDestroyed()) {
            return;
        }
        for (const auto& c : o.components()) {
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->isDestroyed()) {
                found.push_back(t);
            }
        }
        for (const auto& child : o.children()) {
            self(self, *child);
        }
    };
    for (const auto& root : scene.roots()) {
        visit(visit, *root);
    }
    return found;
}

} // namespace app
