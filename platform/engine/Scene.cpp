/*
 * Finds objects by path from a scene's roots, and adds roots to a scene being built.
 */
#include "platform/engine/Scene.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

namespace engine {

GameObject* Scene::find(std::string_view path) const {
    return detail::findByPath(roots_, path);
}

GameObject& SceneBuilder::addRoot(std::string name) {
    auto root = GameObject::make(engine_, std::move(name));
    // Taken before the move below gives `root` away.
    GameObject& object = *root;
    engine_.lifecycle().placeRoot(scene_, std::move(root));
    return object;
}

} // namespace engine
