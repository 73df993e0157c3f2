#pragma once

#include "platform/engine/Colour.hpp"
#include "platform/engine/LayerMask.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/scenedata/Scope.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace scenedata {

class Node;
class ReadContext;

/// A checked reference to an object of the same file (or scene): its path; empty for none.
struct ObjectPath {
    std::string path;
};

/// A checked reference to a component: its object's path and its place among that object's
/// components; an empty path for none.
struct ComponentPath {
    std::string path;
    std::size_t index = 0;
};

// Readers of the value kinds of fields. Each checks one value as a file gives it and returns
// it, or reports its faults through the context and returns nothing. Readers of references
// take a null value (`~`) for "none".

std::optional<bool> readBool(const Node& node, ReadContext& context);
std::optional<int> readInt(const Node& node, ReadContext& context);
/// A finite number: no field of the engine or the game takes .nan or .inf.
std::optional<float> readFloat(const Node& node, ReadContext& context);
std::optional<std::string> readString(const Node& node, ReadContext& context);
/// A scalar that is not empty; `what` names it in the message.
std::optional<std::string> readName(const Node& node, ReadContext& context, std::string_view what);
/// A scalar's number, or nothing (and no fault) when the node is not one.
std::optional<double> numberOf(const Node& node);
/// A list of 3 finite numbers.
std::optional<engine::Vector3> readVector3(const Node& node, ReadContext& context);
/// `[x, y]`, finite numbers.
std::optional<engine::Vector2> readVector2(const Node& node, ReadContext& context);
/// An HTML colour code (see engine::parseHtmlColour) or a list of 3 or 4 numbers in 0..1.
std::optional<engine::Colour> readColour(const Node& node, ReadContext& context);
/// A layer number 0..31 or a layer name of the content.
std::optional<int> readLayer(const Node& node, ReadContext& context);
/// A list of layers, each a number or a name.
std::optional<engine::LayerMask> readLayerMask(const Node& node, ReadContext& context);
/// The path of an object in scope.
std::optional<ObjectPath> readObjectPath(const Node& node, ReadContext& context);
/// An object path, taking the first component of the kind that `isKind` accepts, or
/// `{object: path, component: ClassName}`. `kindName` names the kind in messages.
std::optional<ComponentPath> readComponentPath(const Node& node, ReadContext& context,
                                               bool (*isKind)(const engine::Component&),
                                               std::string_view kindName);
/// The name of a template.
std::optional<std::weak_ptr<const engine::ObjectTemplate>> readTemplate(const Node& node,
                                                                        ReadContext& context);
/// The name of an asset of that kind; an empty name for none.
std::optional<std::string> readAssetName(const Node& node, ReadContext& context, AssetKind kind);

/// What a search among the components of the object at a path found.
struct ComponentSearch {
    enum class Outcome {
        Found,        ///< `index` is the component's place on its object
        NoObject,     ///< no object has that path
        NoSuchClass,  ///< the class asked for is not on the object
        ClassRefused, ///< the first component of the class asked for is not accepted
        NoneAccepted, ///< no class asked for, and no component is accepted
    };
    Outcome outcome = Outcome::NoObject;
    std::size_t index = 0;
};
/// The first component of the object at `path` that `accepts` takes, in the object's order.
/// With `className`, only the first component of that class is considered.
ComponentSearch findComponentAt(const Scope& scope, std::string_view path,
                                const std::string* className,
                                const std::function<bool(const engine::Component&)>& accepts);

} // namespace scenedata
