/*
 * Turns the nodes of a binding list into BindingData, or reports at their places why it cannot.
 * Each map is read in two passes: first its keys are gathered in whatever order they stand, then
 * the combination is judged, because the operation's argument kind is known only once the object
 * and component are. A call is resolved by searching the object's components for one whose
 * registered type has the operation. A binding with a fault yields nothing, and one such binding
 * makes the whole list yield nothing.
 */
#include "platform/scenedata/BindingReader.hpp"

#include "platform/engine/Component.hpp"
#include "platform/scenedata/Document.hpp"
#include "platform/scenedata/ReadContext.hpp"
#include "platform/scenedata/Registry.hpp"
#include "platform/scenedata/ValueReader.hpp"

namespace scenedata {

namespace {

// Reads the node as the kind the operation declares, so the Argument holds the alternative that
// the operation later takes out of it. Empty means the value did not read; kind None also gives
// empty, so the caller rules that kind out first.
std::optional<Argument> readArgument(const Node& node, ReadContext& context, ArgumentKind kind) {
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
bool findOperation(const Node& at, ReadContext& context, const std::string& path,
                   const std::string* componentName, const std::string& operation,
                   BindingData& out) {
    // This test also records: accepting a component copies its operation into `out`, so the
    // operation need not be looked up again from the index. A component whose class is not
    // registered counts as having no operation.
    const auto hasOperation = [&](const engine::Component& c) {
        const auto type = context.registry().find(c.typeName());
        const OperationInfo* op = type ? type->operation(operation) : nullptr;
        if (op != nullptr) {
            out.operation = *op;
        }
        return op != nullptr;
    };
    using Outcome = ComponentSearch::Outcome;
    // A null componentName leaves the class open, so the operation alone decides. The ClassRefused
    // and NoSuchClass cases dereference the name and so rely on those outcomes coming only from a
    // search that was given one.
    const auto found = findComponentAt(context.scope(), path, componentName, hasOperation);
    switch (found.outcome) {
    case Outcome::Found:
        out.componentIndex = found.index;
        return true;
    case Outcome::NoObject:
        context.fault(at, "no object at '" + path + "'");
        break;
    case Outcome::ClassRefused:
        context.fault(at,
                      "component '" + *componentName + "' has no operation '" + operation + "'");
        break;
    case Outcome::NoSuchClass:
        context.fault(at, "'" + path + "' has no component '" + *componentName + "'");
        break;
    case Outcome::NoneAccepted:
        context.fault(at, "no component on '" + path + "' has an operation '" + operation + "'");
        break;
    }
    return false;
}

// Faults found among the keys clear `ok` instead of returning, so one pass can report several
// mistakes in the same map. The checks after the loop run from the action outwards, each relying
// on the ones before it.
std::optional<BindingData> readBinding(const Node& node, ReadContext& context,
                                       bool eventPassesFloat) {
    if (!node.isMap()) {
        context.fault(node, "a binding is a map with one of call, activate, deactivate or "
                            "loadScene");
        return std::nullopt;
    }
    BindingData b;
    std::optional<Node> actionNode;
    std::optional<std::string> call, object, component, scene;
    std::optional<Node> argument;
    bool ok = true;
    // Called for each action key. A second one is a fault at its own key, yet it still replaces
    // the first, so the later checks judge the last action given; `ok` is already false and no
    // binding results.
    const auto action = [&](BindingData::Action a, const Node& key) {
        if (actionNode) {
            context.fault(key, "a binding has one action");
            ok = false;
        }
        b.action = a;
        actionNode = key;
    };
    for (const auto& e : context.entries(node)) {
        if (e.key == "call") {
            action(BindingData::Action::Call, e.keyNode);
            call = readName(e.value, context, "an operation name");
            // A name that failed to read clears `ok`, so `*call` further down is reached only with
            // a value.
            ok = ok && call;
        } else if (e.key == "activate" || e.key == "deactivate") {
            action(e.key == "activate" ? BindingData::Action::Activate
                                       : BindingData::Action::Deactivate,
                   e.keyNode);
            // There are two ways to fail here: no result, which gets no further fault, and a path
            // that reads but is empty, which is reported below because an action needs an object
            // to act on.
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
                // Dropping the name sends an unknown scene through the same `ok` test as one that
                // did not read.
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
            // Kept as a raw node: the key may come before `call` or `object`, and its kind is
            // unknown until the operation is found.
            argument = e.value;
        } else {
            context.fault(e.keyNode, "unknown binding key '" + e.key + "'");
            ok = false;
        }
    }
    // Tested before `ok`, so a map with only a misspelt key gets both faults: the unknown key and
    // the missing action. Past this point actionNode can be dereferenced.
    if (!actionNode) {
        context.fault(node, "a binding needs one of call, activate, deactivate or loadScene");
        return std::nullopt;
    }
    const bool isCall = b.action == BindingData::Action::Call;
    if (!isCall && (object || component || argument)) {
        context.fault(*actionNode, "only a call binding takes object, component or argument");
        return std::nullopt;
    }
    // Object lookup starts only from keys that all read well, so an earlier fault does not bring
    // on misleading ones about components or operations.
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
    // On success this fills b.componentIndex and b.operation; the argument checks below need the
    // latter. Without a `component` key the search gets null.
    if (!findOperation(*actionNode, context, b.path, component ? &*component : nullptr, *call, b)) {
        return std::nullopt;
    }
    // The declared kind decides what a missing argument means. For a float operation on a slider's
    // event it means the event's value; on an event without a float, or for an int operation on
    // either, it is a fault.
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
        // b.argument stays empty here, so a binding has either a fixed argument or the event's
        // value, not both.
        b.passesEventValue = true;
    } else if (kind != ArgumentKind::None) {
        context.fault(*actionNode, "operation '" + *call + "' needs a " +
                                       std::string(argumentKindName(kind)) + " argument");
        return std::nullopt;
    }
    return b;
}

} // namespace

std::optional<std::vector<BindingData>> readBindings(const Node& node, ReadContext& context,
                                                     bool eventPassesFloat) {
    if (!node.isSequence()) {
        context.fault(node, "expected a list of bindings");
        return std::nullopt;
    }
    std::vector<BindingData> out;
    bool ok = true;
    // Reading goes on after a faulty binding so that the later ones are checked too.
    for (const Node& item : node.items()) {
        if (auto b = readBinding(item, context, eventPassesFloat)) {
            out.push_back(std::move(*b));
        } else {
            ok = false;
        }
    }
    // All or nothing: with three bindings of which the second is faulty, `out` holds two but the
    // result is empty. An empty list in the file is valid and gives an empty vector, which is not
    // the same as no result.
    return ok ? std::optional(std::move(out)) : std::nullopt;
}

} // namespace scenedata
