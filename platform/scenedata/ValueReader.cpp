#include "platform/scenedata/ValueReader.hpp"

#include "platform/engine/Component.hpp"
#include "platform/engine/HtmlColour.hpp"
#include "platform/scenedata/ReadContext.hpp"
#include "platform/scenedata/Registry.hpp"

#include <array>
#include <cmath>

namespace scenedata {

namespace {

template <class V>
std::optional<V> readScalar(const YAML::Node& node, ReadContext& context, std::string_view what) {
    V value{};
    if (node.IsScalar() && YAML::convert<V>::decode(node, value)) {
        return value;
    }
    context.fault(node, "expected " + std::string(what));
    return std::nullopt;
}

std::optional<std::string> readName(const YAML::Node& node, ReadContext& context,
                                    std::string_view what) {
    if (node.IsScalar() && !node.Scalar().empty()) {
        return node.Scalar();
    }
    context.fault(node, "expected " + std::string(what));
    return std::nullopt;
}

std::string_view assetKindName(AssetKind kind) {
    switch (kind) {
    case AssetKind::Sprite:
        return "sprite";
    case AssetKind::Clip:
        return "audio clip";
    case AssetKind::Material:
        return "material";
    }
    return "asset";
}

std::optional<Argument> readArgument(const YAML::Node& node, ReadContext& context,
                                     ArgumentKind kind) {
    switch (kind) {
    case ArgumentKind::None:
        break;
    case ArgumentKind::String:
        if (auto v = readString(node, context)) {
            return Argument(*v);
        }
        break;
    case ArgumentKind::Float:
        if (auto v = readFloat(node, context)) {
            return Argument(*v);
        }
        break;
    case ArgumentKind::Int:
        if (auto v = readInt(node, context)) {
            return Argument(*v);
        }
        break;
    case ArgumentKind::Bool:
        if (auto v = readBool(node, context)) {
            return Argument(*v);
        }
        break;
    }
    return std::nullopt;
}

// The component of an object that a `call` binding names, with its operation.
bool findOperation(const YAML::Node& at, ReadContext& context, const std::string& path,
                   const std::string* componentName, const std::string& operation,
                   BindingData& out) {
    const auto components = context.scope().objectAt(path);
    if (!components) {
        context.fault(at, "no object at '" + path + "'");
        return false;
    }
    for (std::size_t i = 0; i < components->size(); ++i) {
        const engine::Component& c = *(*components)[i];
        if (componentName != nullptr && c.typeName() != *componentName) {
            continue;
        }
        const auto type = context.registry().find(c.typeName());
        const OperationInfo* op = type ? type->operation(operation) : nullptr;
        if (op != nullptr) {
            out.componentIndex = i;
            out.operation = *op;
            return true;
        }
        if (componentName != nullptr) {
            context.fault(at, "component '" + *componentName + "' has no operation '" + operation +
                                  "'");
            return false;
        }
    }
    context.fault(at, componentName != nullptr
                          ? "'" + path + "' has no component '" + *componentName + "'"
                          : "no component on '" + path + "' has an operation '" + operation + "'");
    return false;
}

std::optional<BindingData> readBinding(const YAML::Node& node, ReadContext& context,
                                       bool eventPassesFloat) {
    if (!node.IsMap()) {
        context.fault(node, "a binding is a map with one of call, activate, deactivate or "
                            "loadScene");
        return std::nullopt;
    }
    BindingData b;
    const YAML::Node* actionNode = nullptr;
    std::optional<std::string> call, object, component, scene;
    std::optional<YAML::Node> argument;
    bool ok = true;
    const auto action = [&](BindingData::Action a, const YAML::Node& key) {
        if (actionNode != nullptr) {
            context.fault(key, "a binding has one action");
            ok = false;
        }
        b.action = a;
        actionNode = &key;
    };
    const auto entries = context.entries(node);
    for (const auto& e : entries) {
        if (e.key == "call") {
            action(BindingData::Action::Call, e.keyNode);
            call = readName(e.value, context, "an operation name");
            ok = ok && call;
        } else if (e.key == "activate" || e.key == "deactivate") {
            action(e.key == "activate" ? BindingData::Action::Activate
                                       : BindingData::Action::Deactivate,
                   e.keyNode);
            if (auto path = readObjectPath(e.value, context); path && !path->path.empty()) {
                b.path = path->path;
            } else {
                if (path) {
                    context.fault(e.value, "expected an object path");
                }
                ok = false;
            }
        } else if (e.key == "loadScene") {
            action(BindingData::Action::LoadScene, e.keyNode);
            scene = readName(e.value, context, "a scene name");
            if (scene && !context.scope().hasScene(*scene)) {
                context.fault(e.value, "no scene '" + *scene + "' in the build list");
                scene.reset();
            }
            ok = ok && scene;
        } else if (e.key == "object") {
            object = readName(e.value, context, "an object path");
            ok = ok && object;
        } else if (e.key == "component") {
            component = readName(e.value, context, "a component name");
            ok = ok && component;
        } else if (e.key == "argument") {
            argument = e.value;
        } else {
            context.fault(e.keyNode, "unknown binding key '" + e.key + "'");
            ok = false;
        }
    }
    if (actionNode == nullptr) {
        context.fault(node, "a binding needs one of call, activate, deactivate or loadScene");
        return std::nullopt;
    }
    const bool isCall = b.action == BindingData::Action::Call;
    if (!isCall && (object || component || argument)) {
        context.fault(*actionNode, "only a call binding takes object, component or argument");
        return std::nullopt;
    }
    if (!ok) {
        return std::nullopt;
    }
    if (scene) {
        b.scene = *scene;
    }
    if (!isCall) {
        return b;
    }
    if (!object) {
        context.fault(*actionNode, "a call binding needs the object it calls");
        return std::nullopt;
    }
    b.path = *object;
    if (!findOperation(*actionNode, context, b.path, component ? &*component : nullptr, *call, b)) {
        return std::nullopt;
    }
    const ArgumentKind kind = b.operation.argument;
    if (argument) {
        if (kind == ArgumentKind::None) {
            context.fault(*argument, "operation '" + *call + "' takes no argument");
            return std::nullopt;
        }
        auto value = readArgument(*argument, context, kind);
        if (!value) {
            return std::nullopt;
        }
        b.argument = *value;
    } else if (kind == ArgumentKind::Float && eventPassesFloat) {
        b.passesEventValue = true;
    } else if (kind != ArgumentKind::None) {
        context.fault(*actionNode, "operation '" + *call + "' needs a " +
                                       std::string(argumentKindName(kind)) + " argument");
        return std::nullopt;
    }
    return b;
}

} // namespace

std::optional<bool> readBool(const YAML::Node& node, ReadContext& context) {
    return readScalar<bool>(node, context, "a bool (true or false)");
}

std::optional<int> readInt(const YAML::Node& node, ReadContext& context) {
    return readScalar<int>(node, context, "an int");
}

std::optional<float> readFloat(const YAML::Node& node, ReadContext& context) {
    const auto value = readScalar<float>(node, context, "a number");
    if (value && !std::isfinite(*value)) {
        context.fault(node, "expected a finite number, not " + node.Scalar());
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> readString(const YAML::Node& node, ReadContext& context) {
    if (node.IsScalar()) {
        return node.Scalar();
    }
    context.fault(node, "expected a string");
    return std::nullopt;
}

std::optional<engine::Vector3> readVector3(const YAML::Node& node, ReadContext& context) {
    std::array<float, 3> v{};
    bool ok = node.IsSequence() && node.size() == 3;
    for (std::size_t i = 0; ok && i < 3; ++i) {
        ok = node[i].IsScalar() && YAML::convert<float>::decode(node[i], v[i]) &&
             std::isfinite(v[i]);
    }
    if (!ok) {
        context.fault(node, "expected a list of 3 finite numbers");
        return std::nullopt;
    }
    return engine::Vector3{v[0], v[1], v[2]};
}

std::optional<engine::Colour> readColour(const YAML::Node& node, ReadContext& context) {
    if (node.IsScalar()) {
        if (auto colour = engine::parseHtmlColour(node.Scalar())) {
            return colour;
        }
        context.fault(node, "'" + node.Scalar() + "' is not an HTML colour code");
        return std::nullopt;
    }
    std::array<float, 4> c{1, 1, 1, 1};
    bool ok = node.IsSequence() && (node.size() == 3 || node.size() == 4);
    for (std::size_t i = 0; ok && i < node.size(); ++i) {
        ok = node[i].IsScalar() && YAML::convert<float>::decode(node[i], c[i]) && c[i] >= 0 &&
             c[i] <= 1;
    }
    if (!ok) {
        context.fault(node, "expected a colour: an HTML code or a list of 3 or 4 numbers in 0..1");
        return std::nullopt;
    }
    return engine::Colour{c[0], c[1], c[2], c[3]};
}

std::optional<int> readLayer(const YAML::Node& node, ReadContext& context) {
    int number = 0;
    if (node.IsScalar() && YAML::convert<int>::decode(node, number)) {
        if (number >= 0 && number <= 31) {
            return number;
        }
        context.fault(node, "layer " + node.Scalar() + " is outside 0..31");
        return std::nullopt;
    }
    if (node.IsScalar()) {
        if (auto named = context.scope().layerNumber(node.Scalar())) {
            return named;
        }
        context.fault(node, "unknown layer '" + node.Scalar() + "'");
        return std::nullopt;
    }
    context.fault(node, "expected a layer number or name");
    return std::nullopt;
}

std::optional<engine::LayerMask> readLayerMask(const YAML::Node& node, ReadContext& context) {
    if (!node.IsSequence()) {
        context.fault(node, "expected a list of layers");
        return std::nullopt;
    }
    engine::LayerMask mask;
    bool ok = true;
    for (const auto& item : node) {
        if (auto layer = readLayer(item, context)) {
            mask.bits |= 1u << *layer;
        } else {
            ok = false;
        }
    }
    return ok ? std::optional(mask) : std::nullopt;
}

std::optional<ObjectPath> readObjectPath(const YAML::Node& node, ReadContext& context) {
    if (node.IsNull()) {
        return ObjectPath{};
    }
    auto path = readName(node, context, "an object path");
    if (!path) {
        return std::nullopt;
    }
    if (!context.scope().objectAt(*path)) {
        context.fault(node, "no object at '" + *path + "'");
        return std::nullopt;
    }
    return ObjectPath{*path};
}

std::optional<ComponentPath> readComponentPath(const YAML::Node& node, ReadContext& context,
                                               bool (*isKind)(const engine::Component&),
                                               std::string_view kindName) {
    if (node.IsNull()) {
        return ComponentPath{};
    }
    std::optional<std::string> path, name;
    YAML::Node pathNode = node;
    if (node.IsMap()) {
        for (const auto& e : context.entries(node)) {
            if (e.key == "object") {
                path = readName(e.value, context, "an object path");
                pathNode = e.value;
            } else if (e.key == "component") {
                name = readName(e.value, context, "a component name");
            } else {
                context.fault(e.keyNode, "unknown key '" + e.key +
                                             "'; expected object and "
                                             "component");
                return std::nullopt;
            }
        }
        if (!path) {
            context.fault(node, "a component reference needs its object");
            return std::nullopt;
        }
    } else {
        path = readName(node, context, "an object path or {object, component}");
    }
    if (!path) {
        return std::nullopt;
    }
    const auto components = context.scope().objectAt(*path);
    if (!components) {
        context.fault(pathNode, "no object at '" + *path + "'");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < components->size(); ++i) {
        const engine::Component& c = *(*components)[i];
        if (name && c.typeName() != *name) {
            continue;
        }
        if (isKind(c)) {
            return ComponentPath{*path, i};
        }
        if (!name) {
            continue;
        }
        context.fault(node, "component '" + *name + "' on '" + *path + "' is not a " +
                                std::string(kindName));
        return std::nullopt;
    }
    context.fault(node, name ? "'" + *path + "' has no component '" + *name + "'"
                             : "'" + *path + "' has no " + std::string(kindName));
    return std::nullopt;
}

std::optional<std::weak_ptr<const engine::ObjectTemplate>> readTemplate(const YAML::Node& node,
                                                                        ReadContext& context) {
    if (node.IsNull()) {
        return std::weak_ptr<const engine::ObjectTemplate>();
    }
    auto name = readName(node, context, "a template name");
    if (!name) {
        return std::nullopt;
    }
    if (auto found = context.scope().findTemplate(*name)) {
        return std::weak_ptr<const engine::ObjectTemplate>(found);
    }
    context.fault(node, "unknown template '" + *name + "'");
    return std::nullopt;
}

std::optional<std::string> readAssetName(const YAML::Node& node, ReadContext& context,
                                         AssetKind kind) {
    if (node.IsNull()) {
        return std::string();
    }
    auto name = readName(node, context, "the name of a " + std::string(assetKindName(kind)));
    if (name && !context.scope().hasAsset(kind, *name)) {
        context.fault(node, "unknown " + std::string(assetKindName(kind)) + " '" + *name + "'");
        return std::nullopt;
    }
    return name;
}

std::optional<std::vector<BindingData>> readBindings(const YAML::Node& node, ReadContext& context,
                                                     bool eventPassesFloat) {
    if (!node.IsSequence()) {
        context.fault(node, "expected a list of bindings");
        return std::nullopt;
    }
    std::vector<BindingData> out;
    bool ok = true;
    for (const auto& item : node) {
        if (auto b = readBinding(item, context, eventPassesFloat)) {
            out.push_back(std::move(*b));
        } else {
            ok = false;
        }
    }
    return ok ? std::optional(std::move(out)) : std::nullopt;
}

} // namespace scenedata
