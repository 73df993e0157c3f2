#include "platform/engine/Scene.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

namespace engine {

GameObject* Scene::find(std::string_view path) const {
    return detail::findByPath(roots_, path);
}

GameObject& SceneBuilder::addRoot(std::string name) {
    auto root = std::make_shared<GameObject>(engine_, std::move(name));
    root->setSceneRecursive(&scene_);
    scene_.roots_.push_back(root);
    return *root;
}

} // namespace engine
