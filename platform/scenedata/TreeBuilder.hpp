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
///
/// Building costs the same for every object: no object is named in an index as it is built. A
/// reference is found by its path among the built objects, by name at each level (a checked
/// file gives no two objects the same path); a level with many objects is indexed by name the
/// first time a reference looks into it.
class TreeBuilder : public Linker {
public:
    explicit TreeBuilder(engine::Engine& engine) : engine_(engine) {}

    /// Fills `target`, a fresh object, from `data`, a root of the file.
    void build(const ObjectData& data, engine::GameObject& target);
    /// Sets the fields of every component built so far, in build order.
    void link();

    engine::Engine& engine() const override { return engine_; }
    engine::GameObject* object(std::string_view path) const override;

private:
    struct Pending {
        engine::Component* component; // valid during the build
        const ComponentData* data;
    };

    void fill(const ObjectData& data, engine::GameObject& target);
    /// The first object named `name` directly below `parent` (among the roots when null).
    engine::GameObject* named(const engine::GameObject* parent, std::string_view name) const;

    engine::Engine& engine_;
    std::vector<engine::GameObject*> roots_;
    std::vector<Pending> pending_;
    // The levels indexed so far, by their parent (null for the roots).
    mutable std::unordered_map<const engine::GameObject*,
                               std::unordered_map<std::string_view, engine::GameObject*>>
        levels_;
};

} // namespace scenedata
