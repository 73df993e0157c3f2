/*
 * Turns scene-file nodes into the enums, records and maps that engine components are configured
 * with, and gives collider shapes their names back. Each reader returns a value, or returns
 * nothing once the fault has been reported through the ReadContext. Enum readers go through
 * `readNamed`; record readers check the keys first, then take them one by one into a default-built
 * record; map readers share `readMap`. The FieldKind specialisations in the header call these
 * readers, so what comes back counts as checked data.
 */
#include "platform/scenedata/EngineFieldKinds.hpp"

#include "platform/engine/EnumNames.hpp"
#include "platform/scenedata/Document.hpp"
#include "platform/scenedata/ReadContext.hpp"
#include "platform/scenedata/ValueReader.hpp"

#include <set>

namespace scenedata {

namespace {

constexpr auto kColliderShapeNames = engine::enumNames<engine::Collider::Shape>(
    {{engine::Collider::Shape::Box, "box"}, {engine::Collider::Shape::Sphere, "sphere"}}, "box");

// A value named by a scalar, as `parse` reads it; `expected` says what may be written there.
template <class E, class Parse>
std::optional<E> readNamed(const Node& node, ReadContext& context, Parse parse,
                           std::string_view expected) {
    // A map or list node skips the parse and ends in the same fault as an unknown name.
    if (node.isScalar()) {
        if (auto value = parse(node.scalar())) {
            return value;
        }
    }
    context.fault(node, std::string("expected ").append(expected));
    return std::nullopt;
}

/// Checks that `node` is a map whose keys are all among `known`.
bool checkKeys(const Node& node, ReadContext& context, std::string_view what,
               const std::set<std::string, std::less<>>& known) {
    // Record readers stop on false, so `takeKey` calls `find` only on a node known to be a map.
    if (!node.isMap()) {
        context.fault(node, "expected " + std::string(what) + " as a map");
        return false;
    }
    // The loop runs on after an unknown key, so `{nme: Open, lenght: 1}` gets two faults at once.
    // The caller then stops, so the missing `name` and `length` are not reported on top.
    bool ok = true;
    for (const auto& [keyNode, value] : node.pairs()) {
        const std::string_view key = keyNode.scalar();
        if (!known.contains(key)) {
            context.fault(keyNode,
                          "unknown key '" + std::string(key) + "' in " + std::string(what));
            ok = false;
        }
    }
    return ok;
}

/// Reads the value under `key` of a record into `into`; a key left out is a fault only when it
/// is required. False when there was a fault.
template <class Read, class V>
bool takeKey(const Node& record, ReadContext& context, std::string_view what, const char* key,
             Read read, V& into, bool required) {
    const Node* value = record.find(key);
    if (value == nullptr) {
        if (required) {
            // A missing key has no node of its own, so the fault is placed on the whole record.
            context.fault(record, std::string(what) + " needs '" + key + "'");
        }
        // For an optional key that is absent, `into` keeps the default it came with and this
        // counts as success.
        return !required;
    }
    // `read` reports its own fault, so a failure adds no second message here and leaves `into`
    // untouched.
    if (auto v = read(*value, context)) {
        into = *v;
        return true;
    }
    return false;
}

// `V` comes first because callers must name it, while `Read` is deduced. An empty map is valid and
// gives an empty result, not nothing.
template <class V, class Read>
std::optional<std::map<std::string, V, std::less<>>> readMap(const Node& node, ReadContext& context,
                                                             Read read) {
    if (!node.isMap()) {
        context.fault(node, "expected a map of names to values");
        return std::nullopt;
    }
    std::map<std::string, V, std::less<>> out;
    bool ok = true;
    for (const auto& [key, entry] : node.pairs()) {
        auto value = read(entry, context);
        if (value) {
            out[std::string(key.scalar())] = *value;
        } else {
            ok = false;
        }
    }
    // One bad entry discards the whole map: `{Direction: 1, speed: fast}` read as floats faults on
    // `speed`, and `Direction` is dropped with it.
    return ok ? std::optional(std::move(out)) : std::nullopt;
}

} // namespace

std::string_view colliderShapeName(engine::Collider::Shape shape) {
    return kColliderShapeNames.name(shape);
}

std::optional<engine::Collider::Shape> readColliderShape(const Node& node, ReadContext& context) {
    return readNamed<engine::Collider::Shape>(
        node, context, [](std::string_view name) { return kColliderShapeNames.parse(name); },
        "a collider shape: box or sphere");
}

// The names accepted are those of `engine::parseMeshShape`; the list in the message is separate
// text, repeated in the header's kind name, and has to be kept in step by hand.
std::optional<engine::MeshShape> readMeshShape(const Node& node, ReadContext& context) {
    return readNamed<engine::MeshShape>(node, context, engine::parseMeshShape,
                                        "a shape: box, cylinder, sphere, plane or wheel");
}

std::optional<engine::Anchor> readAnchor(const Node& node, ReadContext& context) {
    return readNamed<engine::Anchor>(node, context, engine::parseAnchor,
                                     "an anchor: top-left, top, top-right, left, centre, right, "
                                     "bottom-left, bottom or bottom-right");
}

std::optional<engine::AnimatorState> readAnimatorState(const Node& node, ReadContext& context) {
    if (!checkKeys(node, context, "an animator state",
                   {"name", "length", "speed", "speedParameter", "loop"})) {
        return std::nullopt;
    }
    engine::AnimatorState s;
    constexpr std::string_view what = "an animator state";
    // Set to 0 so that the copy and the test below have a defined value when `length` is missing
    // or unreadable.
    float length = 0;
    bool ok = takeKey(node, context, what, "name", readString, s.name, true);
    // `takeKey` stands left of `&& ok` so that it runs even after an earlier failure; the other
    // order would short-circuit and hide later faults.
    ok = takeKey(node, context, what, "length", readFloat, length, true) && ok;
    ok = takeKey(node, context, what, "speed", readFloat, s.speed, false) && ok;
    ok = takeKey(node, context, what, "speedParameter", readString, s.speedParameter, false) && ok;
    ok = takeKey(node, context, what, "loop", readBool, s.loop, false) && ok;
    s.length = length;
    // `ok` also proves that `length` was present, so `find` cannot return null here. A length of 0
    // passes; -0.5 is a fault.
    if (ok && length < 0) {
        context.fault(*node.find("length"), "an animator state's length cannot be negative");
        ok = false;
    }
    return ok ? std::optional(s) : std::nullopt;
}

std::optional<engine::AnimatorTransition> readAnimatorTransition(const Node& node,
                                                                 ReadContext& context) {
    if (!checkKeys(node, context, "an animator transition", {"from", "to", "bool", "value"})) {
        return std::nullopt;
    }
    engine::AnimatorTransition t;
    constexpr std::string_view what = "an animator transition";
    // Left out, `from` stays as the default-built transition has it, and an empty one is shown as
    // `*`.
    bool ok = takeKey(node, context, what, "from", readString, t.from, false);
    ok = takeKey(node, context, what, "to", readString, t.to, true) && ok;
    ok = takeKey(node, context, what, "bool", readString, t.boolParameter, true) && ok;
    ok = takeKey(node, context, what, "value", readBool, t.value, false) && ok;
    return ok ? std::optional(t) : std::nullopt;
}

std::optional<std::map<std::string, float, std::less<>>> readFloatMap(const Node& node,
                                                                      ReadContext& context) {
    return readMap<float>(node, context, readFloat);
}

std::optional<std::map<std::string, bool, std::less<>>> readBoolMap(const Node& node,
                                                                    ReadContext& context) {
    return readMap<bool>(node, context, readBool);
}

} // namespace scenedata
