#pragma once

#include "platform/engine/Animator.hpp"
#include "platform/engine/Collider.hpp"
#include "platform/engine/Layout.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/scenedata/FieldKind.hpp"

#include <map>
#include <optional>
#include <string>

namespace scenedata {

// Field kinds for the records and maps of the engine's own components: animator states and
// transitions, named parameters, and values that may be left unset.

/// `{name: Open, length: 1.5, speed: 1, speedParameter: Direction, loop: false}`; name and
/// length are required.
std::optional<engine::AnimatorState> readAnimatorState(const Node& node, ReadContext& context);
/// `{from: Closed, to: Open, bool: yavak, value: true}`; `to` and `bool` are required, `from`
/// left out means any state.
std::optional<engine::AnimatorTransition> readAnimatorTransition(const Node& node,
                                                                 ReadContext& context);
/// A map of names to values: `{Direction: 1, speed: 0.5}`.
std::optional<std::map<std::string, float, std::less<>>> readFloatMap(const Node& node,
                                                                      ReadContext& context);
std::optional<std::map<std::string, bool, std::less<>>> readBoolMap(const Node& node,
                                                                    ReadContext& context);
/// "box" or "sphere".
std::optional<engine::Collider::Shape> readColliderShape(const Node& node, ReadContext& context);
std::string_view colliderShapeName(engine::Collider::Shape shape);
/// A shape name: box, cylinder, sphere, plane or wheel.
std::optional<engine::MeshShape> readMeshShape(const Node& node, ReadContext& context);
/// An anchor name: top-left, top, top-right, left, centre, right, bottom-left, bottom,
/// bottom-right.
std::optional<engine::Anchor> readAnchor(const Node& node, ReadContext& context);

template <> struct FieldKind<engine::Collider::Shape> : detail::PlainKind<engine::Collider::Shape> {
    static std::string name(const Registry&) { return "collider shape (box or sphere)"; }
    static std::optional<Data> read(const Node& n, ReadContext& c) {
        return readColliderShape(n, c);
    }
    static std::string show(engine::Collider::Shape s) { return std::string(colliderShapeName(s)); }
};

template <> struct FieldKind<engine::MeshShape> : detail::PlainKind<engine::MeshShape> {
    static std::string name(const Registry&) {
        return "shape (box, cylinder, sphere, plane or wheel)";
    }
    static std::optional<Data> read(const Node& n, ReadContext& c) { return readMeshShape(n, c); }
    static std::string show(engine::MeshShape s) { return std::string(engine::meshShapeName(s)); }
};

template <> struct FieldKind<engine::Anchor> : detail::PlainKind<engine::Anchor> {
    static std::string name(const Registry&) { return "anchor"; }
    static std::optional<Data> read(const Node& n, ReadContext& c) { return readAnchor(n, c); }
    static std::string show(engine::Anchor a) { return std::string(engine::anchorName(a)); }
};

template <> struct FieldKind<engine::AnimatorState> : detail::PlainKind<engine::AnimatorState> {
    static std::string name(const Registry&) { return "animator state"; }
    static std::optional<Data> read(const Node& n, ReadContext& c) {
        return readAnimatorState(n, c);
    }
    static std::string show(const engine::AnimatorState& s) { return s.name; }
};

template <>
struct FieldKind<engine::AnimatorTransition> : detail::PlainKind<engine::AnimatorTransition> {
    static std::string name(const Registry&) { return "animator transition"; }
    static std::optional<Data> read(const Node& n, ReadContext& c) {
        return readAnimatorTransition(n, c);
    }
    static std::string show(const engine::AnimatorTransition& t) {
        return (t.from.empty() ? std::string("*") : t.from) + "->" + t.to;
    }
};

template <class V>
struct NamedValuesKind : detail::PlainKind<std::map<std::string, V, std::less<>>> {
    using Map = std::map<std::string, V, std::less<>>;
    static std::string show(const Map& m) {
        std::string out;
        for (const auto& [k, v] : m) {
            out += (out.empty() ? "" : ", ") + detail::showString(k) + ": " + FieldKind<V>::show(v);
        }
        return "{" + out + "}";
    }
};

template <> struct FieldKind<std::map<std::string, float, std::less<>>> : NamedValuesKind<float> {
    static std::string name(const Registry&) { return "map of floats"; }
    static std::optional<Map> read(const Node& n, ReadContext& c) { return readFloatMap(n, c); }
};

template <> struct FieldKind<std::map<std::string, bool, std::less<>>> : NamedValuesKind<bool> {
    static std::string name(const Registry&) { return "map of bools"; }
    static std::optional<Map> read(const Node& n, ReadContext& c) { return readBoolMap(n, c); }
};

/// A value that may be left unset: `~` for none.
template <class V> struct FieldKind<std::optional<V>> {
    using Item = FieldKind<V>;
    using Data = std::optional<typename Item::Data>;
    static std::string name(const Registry& registry) { return Item::name(registry) + " or none"; }
    static std::optional<Data> read(const Node& n, ReadContext& c) {
        if (n.isNull()) {
            // Made in place: a copy of an empty inner value would read its unset payload.
            return std::optional<Data>(std::in_place);
        }
        if (auto v = Item::read(n, c)) {
            return Data(std::move(*v));
        }
        return std::nullopt;
    }
    static bool isNone(const Data& d) { return !d.has_value(); }
    static std::optional<V> make(const Data& d, const Linker& linker) {
        return d ? std::optional<V>(Item::make(*d, linker)) : std::nullopt;
    }
    static std::string show(const std::optional<V>& v) { return v ? Item::show(*v) : "none"; }
};

} // namespace scenedata
