#pragma once

#include "platform/engine/Assets.hpp"
#include "platform/engine/Colour.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/HtmlColour.hpp"
#include "platform/engine/LayerMask.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/scenedata/Binding.hpp"
#include "platform/scenedata/BindingReader.hpp"
#include "platform/scenedata/Document.hpp"
#include "platform/scenedata/Linker.hpp"
#include "platform/scenedata/ReadContext.hpp"
#include "platform/scenedata/ValueReader.hpp"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace scenedata {

class Registry;

/// The value kinds a configured field can have, selected by the field's C++ type. Each kind
/// gives:
///  - `Data`: the checked form read from a file, which holds no live object;
///  - `name(registry)`: the kind as messages name it;
///  - `read(node, context)`: the checked form, or nothing after reporting the faults;
///  - `isNone(data)`: whether it stands for nothing (an empty reference);
///  - lists only, `noneEntries(data)`: the positions of the entries that stand for nothing;
///  - `make(data, linker)`: the live value;
///  - `show(value)`: a value as a file would write it (for the class's defaults).
/// A field of a type without a kind does not compile.
template <class V> struct FieldKind;

namespace detail {
/// Registry::kindName, for kinds declared before the registry is complete.
std::string kindName(const Registry& registry, std::type_index type);
std::string showFloat(float v);
/// "[1, 0.5, 0]".
std::string showFloats(std::initializer_list<float> values);
std::string showString(const std::string& v);

template <class V> struct PlainKind {
    using Data = V;
    static bool isNone(const Data&) { return false; }
    static V make(const Data& data, const Linker&) { return data; }
};
// A reference shows what it leads to now: an object's path, a template's or an asset's name
// (a material with its colour), or "none" (always so for a class's default).
struct ReferenceKind {
    static std::string show(const engine::Ref<engine::GameObject>& r) {
        const engine::GameObject* o = r.get();
        return o != nullptr ? o->path() : "none";
    }
    template <class T> static std::string show(const engine::Ref<T>& r) {
        const T* c = r.get();
        return c != nullptr ? c->gameObject().path() : "none";
    }
    static std::string show(const engine::TemplateRef& t) { return t ? t->name() : "none"; }
    static std::string show(const std::shared_ptr<engine::Material>& m) {
        return m ? m->name() + " " + engine::toHtmlColour(m->colour(), true) : "none";
    }
    template <class A> static std::string show(const std::shared_ptr<const A>& a) {
        return a ? a->name : "none";
    }
};
} // namespace detail

template <> struct FieldKind<bool> : detail::PlainKind<bool> {
    static std::string name(const Registry&) { return "bool"; }
    static std::optional<bool> read(const Node& n, ReadContext& c) { return readBool(n, c); }
    static std::string show(bool v) { return v ? "true" : "false"; }
};

template <> struct FieldKind<int> : detail::PlainKind<int> {
    static std::string name(const Registry&) { return "int"; }
    static std::optional<int> read(const Node& n, ReadContext& c) { return readInt(n, c); }
    static std::string show(int v) { return std::to_string(v); }
};

template <> struct FieldKind<float> : detail::PlainKind<float> {
    static std::string name(const Registry&) { return "float"; }
    static std::optional<float> read(const Node& n, ReadContext& c) { return readFloat(n, c); }
    static std::string show(float v) { return detail::showFloat(v); }
};

template <> struct FieldKind<std::string> : detail::PlainKind<std::string> {
    static std::string name(const Registry&) { return "string"; }
    static std::optional<std::string> read(const Node& n, ReadContext& c) {
        return readString(n, c);
    }
    static std::string show(const std::string& v) { return detail::showString(v); }
};

template <> struct FieldKind<engine::Vector3> : detail::PlainKind<engine::Vector3> {
    static std::string name(const Registry&) { return "Vector3"; }
    static std::optional<engine::Vector3> read(const Node& n, ReadContext& c) {
        return readVector3(n, c);
    }
    static std::string show(engine::Vector3 v) { return detail::showFloats({v.x, v.y, v.z}); }
};

template <> struct FieldKind<engine::Vector2> : detail::PlainKind<engine::Vector2> {
    static std::string name(const Registry&) { return "Vector2"; }
    static std::optional<engine::Vector2> read(const Node& n, ReadContext& c) {
        return readVector2(n, c);
    }
    static std::string show(engine::Vector2 v) {
        // Appended piece by piece: GCC 12 warns (wrongly) of an overlap in "[" + string.
        std::string text = "[";
        text += detail::showFloat(v.x);
        text += ", ";
        text += detail::showFloat(v.y);
        text += ']';
        return text;
    }
};

template <> struct FieldKind<engine::Colour> : detail::PlainKind<engine::Colour> {
    static std::string name(const Registry&) { return "Colour"; }
    static std::optional<engine::Colour> read(const Node& n, ReadContext& c) {
        return readColour(n, c);
    }
    static std::string show(engine::Colour v) { return detail::showFloats({v.r, v.g, v.b, v.a}); }
};

template <> struct FieldKind<engine::LayerMask> : detail::PlainKind<engine::LayerMask> {
    static std::string name(const Registry&) { return "layer mask"; }
    static std::optional<engine::LayerMask> read(const Node& n, ReadContext& c) {
        return readLayerMask(n, c);
    }
    static std::string show(engine::LayerMask v) {
        std::string out;
        for (int layer = 0; layer < 32; ++layer) {
            if (v.contains(layer)) {
                out += (out.empty() ? "" : ", ") + std::to_string(layer);
            }
        }
        return "[" + out + "]";
    }
};

template <> struct FieldKind<engine::Ref<engine::GameObject>> : detail::ReferenceKind {
    using Data = ObjectPath;
    static std::string name(const Registry&) { return "scene object"; }
    static std::optional<Data> read(const Node& n, ReadContext& c) { return readObjectPath(n, c); }
    static bool isNone(const Data& d) { return d.path.empty(); }
    static engine::Ref<engine::GameObject> make(const Data& d, const Linker& linker) {
        return d.path.empty() ? nullptr : linker.object(d.path);
    }
};

/// A reference to a component of kind T (or derived from it).
template <class T>
requires std::is_base_of_v<engine::Component, T>
struct FieldKind<engine::Ref<T>> : detail::ReferenceKind {
    using Data = ComponentPath;
    static std::string name(const Registry& registry) {
        return detail::kindName(registry, std::type_index(typeid(T)));
    }
    static std::optional<Data> read(const Node& n, ReadContext& c) {
        return readComponentPath(
            n, c, [](const engine::Component& x) { return dynamic_cast<const T*>(&x) != nullptr; },
            name(c.registry()));
    }
    static bool isNone(const Data& d) { return d.path.empty(); }
    static engine::Ref<T> make(const Data& d, const Linker& linker) {
        engine::GameObject* object = d.path.empty() ? nullptr : linker.object(d.path);
        if (object == nullptr || d.index >= object->components().size()) {
            return nullptr;
        }
        return engine::Ref<T>(std::dynamic_pointer_cast<T>(object->components()[d.index]));
    }
};

template <> struct FieldKind<engine::TemplateRef> : detail::ReferenceKind {
    // Weak, so that templates whose fields name each other do not keep each other alive; the
    // content that owns the templates outlives every build from it.
    using Data = std::weak_ptr<const engine::ObjectTemplate>;
    static std::string name(const Registry&) { return "template"; }
    static std::optional<Data> read(const Node& n, ReadContext& c) { return readTemplate(n, c); }
    static bool isNone(const Data& d) { return d.expired(); }
    static engine::TemplateRef make(const Data& d, const Linker&) { return d.lock(); }
};

namespace detail {
template <AssetKind K, class Pointer> struct AssetKindOf : ReferenceKind {
    using Data = std::string;
    static std::optional<Data> read(const Node& n, ReadContext& c) {
        return readAssetName(n, c, K);
    }
    static bool isNone(const Data& d) { return d.empty(); }
    static Pointer make(const Data& d, const Linker& linker) {
        if (d.empty()) {
            return nullptr;
        }
        const engine::Assets& assets = linker.engine().assets();
        if constexpr (K == AssetKind::Sprite) {
            return assets.sprite(d);
        } else if constexpr (K == AssetKind::Clip) {
            return assets.clip(d);
        } else if constexpr (K == AssetKind::Mesh) {
            return assets.mesh(d);
        } else {
            return assets.material(d);
        }
    }
};
} // namespace detail

template <>
struct FieldKind<std::shared_ptr<const engine::Sprite>>
    : detail::AssetKindOf<AssetKind::Sprite, std::shared_ptr<const engine::Sprite>> {
    static std::string name(const Registry&) { return "sprite"; }
};

template <>
struct FieldKind<std::shared_ptr<const engine::AudioClip>>
    : detail::AssetKindOf<AssetKind::Clip, std::shared_ptr<const engine::AudioClip>> {
    static std::string name(const Registry&) { return "audio clip"; }
};

template <>
struct FieldKind<std::shared_ptr<engine::Material>>
    : detail::AssetKindOf<AssetKind::Material, std::shared_ptr<engine::Material>> {
    static std::string name(const Registry&) { return "material"; }
};

template <>
struct FieldKind<std::shared_ptr<const engine::Mesh>>
    : detail::AssetKindOf<AssetKind::Mesh, std::shared_ptr<const engine::Mesh>> {
    static std::string name(const Registry&) { return "mesh"; }
};

/// Bindings run by the component itself (TriggerBinding); an event's bindings are described
/// with ComponentBuilder::event instead.
template <> struct FieldKind<std::vector<Binding>> {
    using Data = std::vector<BindingData>;
    static std::string name(const Registry&) { return "list of bindings"; }
    static std::optional<Data> read(const Node& n, ReadContext& c) {
        return readBindings(n, c, false);
    }
    static bool isNone(const Data&) { return false; }
    static std::vector<Binding> make(const Data& d, const Linker& linker) {
        std::vector<Binding> out;
        for (const auto& b : d) {
            out.push_back(Binding::make(b, linker));
        }
        return out;
    }
    static std::string show(const std::vector<Binding>&) { return "[]"; }
};

/// A list of any other kind; an entry of a reference kind may be none (`~`).
template <class V> struct FieldKind<std::vector<V>> {
    using Item = FieldKind<V>;
    using Data = std::vector<typename Item::Data>;
    static std::string name(const Registry& registry) { return "list of " + Item::name(registry); }
    static std::optional<Data> read(const Node& n, ReadContext& c) {
        if (!n.isSequence()) {
            c.fault(n, "expected a list");
            return std::nullopt;
        }
        Data out;
        bool ok = true;
        for (const Node& item : n.items()) {
            if (auto v = Item::read(item, c)) {
                out.push_back(std::move(*v));
            } else {
                ok = false;
            }
        }
        return ok ? std::optional(std::move(out)) : std::nullopt;
    }
    static bool isNone(const Data&) { return false; }
    static std::vector<std::size_t> noneEntries(const Data& d) {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < d.size(); ++i) {
            if (Item::isNone(d[i])) {
                out.push_back(i);
            }
        }
        return out;
    }
    static std::vector<V> make(const Data& d, const Linker& linker) {
        std::vector<V> out;
        out.reserve(d.size());
        for (const auto& item : d) {
            out.push_back(Item::make(item, linker));
        }
        return out;
    }
    static std::string show(const std::vector<V>& values) {
        std::string out;
        for (const auto& v : values) {
            out += (out.empty() ? "" : ", ") + Item::show(v);
        }
        return "[" + out + "]";
    }
};

} // namespace scenedata
