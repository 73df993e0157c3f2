#pragma once

#include "platform/engine/ObjectTemplate.hpp"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {
class Component;
}

namespace scenedata {

enum class AssetKind { Sprite, Clip, Material, Mesh };

/// What the names in a value can stand for while the value is read: while a content file is
/// checked, the content's names and the objects of that file; for an edit of a live component,
/// the engine's assets and the objects of the component's scene.
class Scope {
public:
    virtual ~Scope() = default;

    virtual bool hasAsset(AssetKind kind, std::string_view name) const = 0;
    /// The template of that name, or null.
    virtual engine::TemplateRef findTemplate(std::string_view name) const = 0;
    /// Whether a scene of that name is in the build list.
    virtual bool hasScene(std::string_view name) const = 0;
    /// The number of a named layer, or nothing when no layer has that name.
    virtual std::optional<int> layerNumber(std::string_view name) const = 0;
    /// The components of the object at a '/'-separated path, in their order on the object
    /// (prototypes while a file is checked), or nothing when no object has that path. The
    /// pointers are valid only during the read.
    virtual std::optional<std::vector<const engine::Component*>>
    objectAt(std::string_view path) const = 0;
};

} // namespace scenedata
