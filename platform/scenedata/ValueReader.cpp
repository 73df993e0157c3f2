/*
 * Converts nodes of a content file into typed values and checks any names they hold against the
 * scope. The decoders at the top work on bare text and report nothing; the `read` functions wrap
 * them, and turn a failure into a fault on the node plus an empty result. List readers build on
 * the same decoders, so that a bad item gives one fault for the list, while references go on to
 * look up their object, component, template or asset in the scope.
 */
#include "platform/scenedata/ValueReader.hpp"

#include "platform/engine/Component.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/HtmlColour.hpp"
#include "platform/engine/StandardLibrary.hpp"
#include "platform/scenedata/Document.hpp"
#include "platform/scenedata/ReadContext.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace scenedata {

namespace {

// Scalars as YAML writes them: true/false (also yes/no, on/off, y/n, in lower case, capitalised
// or upper case), decimal, 0x hexadecimal and 0o octal ints, and decimal floats with .inf and
// .nan.
bool oneOf(std::string_view text, std::initializer_list<std::string_view> words) {
    // The comparison is exact, so a mixed spelling such as "tRUE" is not a bool.
    for (const std::string_view word : words) {
        if (text == word) {
            return true;
        }
    }
    return false;
}

std::optional<bool> decodeBool(std::string_view t) {
    if (oneOf(t, {"true", "True", "TRUE", "yes", "Yes", "YES", "on", "On", "ON", "y", "Y"})) {
        return true;
    }
    if (oneOf(t, {"false", "False", "FALSE", "no", "No", "NO", "off", "Off", "OFF", "n", "N"})) {
        return false;
    }
    return std::nullopt;
}

// Splits off the sign, then the base prefix, then reads the digits: "-0x10" becomes 16 in base 16
// and comes back as -16. A leading zero alone does not change the base, so "010" is 10.
std::optional<int> decodeInt(std::string_view t) {
    const bool negative = !t.empty() && t.front() == '-';
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        t.remove_prefix(1);
    }
    int base = 10;
    // The prefix needs at least one character after it. A bare "0x" stays in base 10, where the
    // "x" is left over and the text is refused.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'o')) {
        base = t[1] == 'x' ? 16 : 8;
        t.remove_prefix(2);
    }
    // Read as unsigned so that the sign is ours alone (from_chars would take a second '-').
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), magnitude, base);
    // The whole text must be used up, so "1.0" and "12px" are not ints. A lone sign leaves nothing
    // to read and fails too.
    if (t.empty() || error != std::errc() || end != t.data() + t.size()) {
        return std::nullopt;
    }
    const auto limit = static_cast<unsigned long long>(std::numeric_limits<int>::max());
    // The negative range reaches one further: -2147483648 is accepted while 2147483648 is not.
    if (magnitude > limit + (negative ? 1 : 0)) {
        return std::nullopt;
    }
    // Negated in the wider type, because the magnitude 2147483648 does not fit an int.
    return negative ? static_cast<int>(-static_cast<long long>(magnitude))
                    : static_cast<int>(magnitude);
}

template <class F> std::optional<F> decodeFloat(std::string_view t) {
    const bool negative = !t.empty() && t.front() == '-';
    std::string_view unsigned_ = t;
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        unsigned_.remove_prefix(1);
    }
    if (oneOf(unsigned_, {".inf", ".Inf", ".INF"})) {
        return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    }
    // Compared with the sign still on, so ".nan" is taken but "-.nan" is not.
    if (oneOf(t, {".nan", ".NaN", ".NAN"})) {
        return std::numeric_limits<F>::quiet_NaN();
    }
    // Only digits, a point and an exponent: from_chars would also take "inf" and "nan".
    const bool numeric = !unsigned_.empty() &&
                         unsigned_.find_first_not_of("0123456789.eE+-") == std::string_view::npos &&
                         unsigned_.front() != '-' && unsigned_.front() != '+';
    if (!numeric) {
        return std::nullopt;
    }
    float value = 0;
    // Only a '+' is skipped by hand; a '-' stays in the text for the parser to apply. `front` may
    // be called because `numeric` has already ruled out empty text.
    const auto [end, error] =
        engine::numberFromChars(t.data() + (t.front() == '+' ? 1 : 0), t.data() + t.size(), value);
    if (error != std::errc() || end != t.data() + t.size()) {
        return std::nullopt;
    }
    return value;
}

// Gives the same fault for a node that is not a scalar and for a scalar that `decode` refuses, so
// `what` should describe the accepted value as a whole: "an int" yields "expected an int".
template <class V, class Decode>
std::optional<V> readScalar(const Node& node, ReadContext& context, std::string_view what,
                            Decode decode) {
    if (node.isScalar()) {
        if (auto value = decode(node.scalar())) {
            return value;
        }
    }
    context.fault(node, "expected " + std::string(what));
    return std::nullopt;
}

// Reports nothing, so that a list reader can give one fault for the whole list.
std::optional<float> floatOf(const Node& node) {
    return node.isScalar() ? decodeFloat<float>(node.scalar()) : std::nullopt;
}

// These words end up in messages, as in "unknown audio clip 'door'".
constexpr auto kAssetKindNames = engine::enumNames<AssetKind>({{AssetKind::Sprite, "sprite"},
                                                               {AssetKind::Clip, "audio clip"},
                                                               {AssetKind::Material, "material"},
                                                               {AssetKind::Mesh, "mesh"}},
                                                              "asset");

std::string_view assetKindName(AssetKind kind) {
    return kAssetKindNames.name(kind);
}

} // namespace

std::optional<bool> readBool(const Node& node, ReadContext& context) {
    return readScalar<bool>(node, context, "a bool (true or false)", decodeBool);
}

std::optional<int> readInt(const Node& node, ReadContext& context) {
    return readScalar<int>(node, context, "an int", decodeInt);
}

std::optional<float> readFloat(const Node& node, ReadContext& context) {
    const auto value = readScalar<float>(node, context, "a number", decodeFloat<float>);
    // The decoder accepts .inf and .nan as numbers, so they are refused here, with a message of
    // their own that quotes the text.
    if (value && !std::isfinite(*value)) {
        context.fault(node, "expected a finite number, not " + std::string(node.scalar()));
        return std::nullopt;
    }
    return value;
}

std::optional<double> numberOf(const Node& node) {
    return node.isScalar() ? decodeFloat<double>(node.scalar()) : std::nullopt;
}

// Takes the scalar's text as it stands, so 5 or true in a string field becomes "5" or "true", and
// empty text is a valid string.
std::optional<std::string> readString(const Node& node, ReadContext& context) {
    if (node.isScalar()) {
        return std::string(node.scalar());
    }
    context.fault(node, "expected a string");
    return std::nullopt;
}

std::optional<std::string> readName(const Node& node, ReadContext& context, std::string_view what) {
    if (node.isScalar() && !node.scalar().empty()) {
        return std::string(node.scalar());
    }
    context.fault(node, "expected " + std::string(what));
    return std::nullopt;
}

namespace {
// The length is checked before any item is read, and `ok` ends the loop at the first bad item. Two
// numbers where three are due therefore give a single fault, placed on the list.
template <std::size_t N>
std::optional<std::array<float, N>> readNumbers(const Node& node, ReadContext& context) {
    const auto items = node.items();
    std::array<float, N> v{};
    bool ok = items.size() == N;
    for (std::size_t i = 0; ok && i < N; ++i) {
        const auto value = floatOf(items[i]);
        ok = value && std::isfinite(*value);
        v[i] = value.value_or(0);
    }
    if (!ok) {
        context.fault(node, "expected a list of " + std::to_string(N) + " finite numbers");
        return std::nullopt;
    }
    return v;
}
} // namespace

std::optional<engine::Vector3> readVector3(const Node& node, ReadContext& context) {
    const auto v = readNumbers<3>(node, context);
    return v ? std::optional(engine::Vector3{(*v)[0], (*v)[1], (*v)[2]}) : std::nullopt;
}

std::optional<engine::Vector2> readVector2(const Node& node, ReadContext& context) {
    const auto v = readNumbers<2>(node, context);
    return v ? std::optional(engine::Vector2{(*v)[0], (*v)[1]}) : std::nullopt;
}

std::optional<engine::Colour> readColour(const Node& node, ReadContext& context) {
    // A scalar can only be an HTML code, so a failure here returns without trying the list form.
    if (node.isScalar()) {
        if (auto colour = engine::parseHtmlColour(node.scalar())) {
            return colour;
        }
        context.fault(node,
                      std::string("'").append(node.scalar()) + "' is not an HTML colour code");
        return std::nullopt;
    }
    const auto items = node.items();
    // Alpha starts at 1, so a list of three is opaque: [1, 0.5, 0] gives 1, 0.5, 0, 1. Checking
    // the size first also keeps `c[i]` within its four places.
    std::array<float, 4> c{1, 1, 1, 1};
    bool ok = items.size() == 3 || items.size() == 4;
    for (std::size_t i = 0; ok && i < items.size(); ++i) {
        const auto value = floatOf(items[i]);
        // NaN fails both comparisons and infinity fails one of them, so no separate test for
        // finite values is needed.
        ok = value && *value >= 0 && *value <= 1;
        c[i] = value.value_or(0);
    }
    if (!ok) {
        context.fault(node, "expected a colour: an HTML code or a list of 3 or 4 numbers in 0..1");
        return std::nullopt;
    }
    return engine::Colour{c[0], c[1], c[2], c[3]};
}

std::optional<int> readLayer(const Node& node, ReadContext& context) {
    if (!node.isScalar()) {
        context.fault(node, "expected a layer number or name");
        return std::nullopt;
    }
    const std::string_view text = node.scalar();
    // Numbers win over names: the text "7" is layer 7 even if a layer is named "7". A number out
    // of range is a fault at once and is not looked up as a name.
    if (const auto number = decodeInt(text)) {
        if (*number >= 0 && *number <= 31) {
            return number;
        }
        context.fault(node, "layer " + std::string(text) + " is outside 0..31");
        return std::nullopt;
    }
    if (auto named = context.scope().layerNumber(text)) {
        return named;
    }
    context.fault(node, "unknown layer '" + std::string(text) + "'");
    return std::nullopt;
}

std::optional<engine::LayerMask> readLayerMask(const Node& node, ReadContext& context) {
    if (!node.isSequence()) {
        context.fault(node, "expected a list of layers");
        return std::nullopt;
    }
    engine::LayerMask mask;
    bool ok = true;
    // Goes on after a bad item, so that each bad layer in the list gets its own fault; the mask is
    // returned only if all were good.
    for (const Node& item : node.items()) {
        if (auto layer = readLayer(item, context)) {
            // Layers combine as bits: [0, 3] sets bits 0 and 3, and a layer listed twice changes
            // nothing. The shift needs a number in 0..31.
            mask.bits |= 1u << *layer;
        } else {
            ok = false;
        }
    }
    return ok ? std::optional(mask) : std::nullopt;
}

std::optional<ObjectPath> readObjectPath(const Node& node, ReadContext& context) {
    if (node.isNull()) {
        return ObjectPath{};
    }
    auto path = readName(node, context, "an object path");
    if (!path) {
        return std::nullopt;
    }
    // Only the object's existence is tested. The path is kept rather than a pointer, since the
    // scope's pointers do not outlive the read.
    if (!context.scope().objectAt(*path)) {
        context.fault(node, "no object at '" + *path + "'");
        return std::nullopt;
    }
    return ObjectPath{*path};
}

// The index counts all components of the object, not just the matching ones, since ComponentPath
// stores it as the place on the object. With components A, B, B and class B asked for, the first B
// gives index 1.
ComponentSearch findComponentAt(const Scope& scope, std::string_view path,
                                const std::string* className,
                                const std::function<bool(const engine::Component&)>& accepts) {
    using Outcome = ComponentSearch::Outcome;
    const auto components = scope.objectAt(path);
    if (!components) {
        return {Outcome::NoObject};
    }
    for (std::size_t i = 0; i < components->size(); ++i) {
        const engine::Component& c = *(*components)[i];
        if (className != nullptr && c.typeName() != *className) {
            continue;
        }
        if (accepts(c)) {
            return {Outcome::Found, i};
        }
        // The first component of the named class decides. If it is refused, a later one of the
        // same class is not tried, whereas without a class name the search goes on to the next
        // component.
        if (className != nullptr) {
            return {Outcome::ClassRefused};
        }
    }
    return {className != nullptr ? Outcome::NoSuchClass : Outcome::NoneAccepted};
}

// Brings both written forms down to a path and an optional class name, searches once, and turns
// each failed outcome into its own message. The result holds an index instead of the class name,
// so later code need not repeat the search.
std::optional<ComponentPath> readComponentPath(const Node& node, ReadContext& context,
                                               bool (*isKind)(const engine::Component&),
                                               std::string_view kindName) {
    if (node.isNull()) {
        return ComponentPath{};
    }
    std::optional<std::string> path, name;
    // Where a missing object is reported: the whole node in the short form, the value of the
    // `object` key in the map form.
    Node pathNode = node;
    if (node.isMap()) {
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
    using Outcome = ComponentSearch::Outcome;
    // Without a class name the pointer is null, and the first component that `isKind` accepts is
    // taken.
    const auto found = findComponentAt(context.scope(), *path, name ? &*name : nullptr, isKind);
    switch (found.outcome) {
    case Outcome::Found:
        return ComponentPath{*path, found.index};
    case Outcome::NoObject:
        context.fault(pathNode, "no object at '" + *path + "'");
        break;
    // This outcome and NoSuchClass arise only when a class name was passed, so `*name` holds a
    // value in both.
    case Outcome::ClassRefused:
        context.fault(node, "component '" + *name + "' on '" + *path + "' is not a " +
                                std::string(kindName));
        break;
    case Outcome::NoSuchClass:
        context.fault(node, "'" + *path + "' has no component '" + *name + "'");
        break;
    case Outcome::NoneAccepted:
        context.fault(node, "'" + *path + "' has no " + std::string(kindName));
        break;
    }
    return std::nullopt;
}

// The result is a weak reference and does not keep the template alive; whoever uses it must lock
// it and expect null, both for "none" and for a template that is gone.
std::optional<std::weak_ptr<const engine::ObjectTemplate>> readTemplate(const Node& node,
                                                                        ReadContext& context) {
    if (node.isNull()) {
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

std::optional<std::string> readAssetName(const Node& node, ReadContext& context, AssetKind kind) {
    if (node.isNull()) {
        return std::string();
    }
    auto name = readName(node, context, "the name of a " + std::string(assetKindName(kind)));
    // An empty `name` has already been reported by readName, so it skips the lookup and is
    // returned below as the failure, without a second fault.
    if (name && !context.scope().hasAsset(kind, *name)) {
        context.fault(node, "unknown " + std::string(assetKindName(kind)) + " '" + *name + "'");
        return std::nullopt;
    }
    return name;
}

} // namespace scenedata
