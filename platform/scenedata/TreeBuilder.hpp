#pragma once

#include "platform/scenedata/Linker.hpp"
#include "platform/scenedata/ObjectData.hpp"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Component;
}

namespace scenedata {

/// Builds fresh objects from the checked trees of one file: first every object with its
/// components (at their class defaults), then, in `link`, every configured field, so that a
/// reference may lead to an object that comes later in the file. The objects are not live yet:
/// their hooks run when the engine brings the finished scene or template to life.
class TreeBuilder : public Linker {
public:
    explicit TreeBuilder(engine::Engine& engine) : engine_(engine) {}

    /// Makes room for this many objects in all, so that building them reallocates nothing.
    void reserve(std::size_t objects) { objects_.reserve(objects); }
    /// Fills `target`, a fresh object, from `data`; `path` is `data`'s path in its file.
    void build(const ObjectData& data, engine::GameObject& target, const std::string& path);
    /// Sets the fields of every component built so far, in build order.
    void link();

    engine::Engine& engine() const override { return engine_; }
    engine::GameObject* object(std::string_view path) const override;

private:
    struct Pending {
        engine::Component* component; // valid during the build
        const ComponentData* data;
    };

    engine::Engine& engine_;
    std::unordered_map<std::string, engine::GameObject*> objects_;
    std::vector<Pending> pending_;
};

} // namespace scenedata
