#pragma once

#include "platform/engine/Event.hpp"
#include "platform/scenedata/ComponentType.hpp"
#include "platform/scenedata/FieldKind.hpp"
#include "platform/scenedata/Registry.hpp"

#include <any>
#include <cassert>
#include <optional>
#include <string>
#include <type_traits>

namespace scenedata {

/// Whether a file must give a field. A required reference must also lead somewhere, and so must
/// every entry of a required list of references (the list itself may be empty).
enum Presence { Optional, Required };

/// The values a number field takes, bounds included; a file's value outside them is a fault
/// at its place. A bound keeps a count or a rate from asking for unbounded work or memory.
struct Range {
    double min;
    double max;
};

/// Describes one component class T to the registry, once: its configured fields, the events
/// that scene data may bind, and the public operations that bindings may call. The default of
/// a field left out of a file is whatever T's default constructor gives it.
///
///     registry.add<Radar>("Radar")
///         .field("range", &Radar::range).means("how far it sees, in metres")
///         .field("target", &Radar::target, Required).means("the object it follows")
///         .operation("Ping", &Radar::Ping);
///
/// A field's C++ type selects its kind (see FieldKind): bool, int, float, std::string,
/// engine::Vector3, engine::Colour, engine::LayerMask, engine::Ref<engine::GameObject>,
/// engine::Ref<C> for a component kind C, engine::TemplateRef, shared pointers to a const
/// Sprite, a const AudioClip or a Material, std::vector<Binding>, and std::vector of any of
/// these. Operations return void and take nothing or one std::string, float, int or bool.
///
/// A class whose fields are private describes itself: it declares
///     static void describeFields(scenedata::ComponentBuilder<T>& builder);
/// (a member, so it may name its private members) and Registry::add calls it.
///
/// Fields are set in the order they are described, before the component's first hook; a
/// field with a setter (`field(name, getter, setter)`) is set through it.
template <class T> class ComponentBuilder {
public:
    ComponentBuilder(ComponentType& type, const Registry& registry)
        : type_(type), registry_(registry) {}

    /// A public data member (of T or a base of T).
    template <class V, class C>
    requires std::is_base_of_v<C, T> ComponentBuilder& field(std::string name, V C::*member,
                                                             Presence presence = Optional) {
        add<V>(
            std::move(name), presence, [member](const T& t) { return t.*member; },
            [member](T& t, V v) { t.*member = std::move(v); });
        return *this;
    }

    /// A public number member that only takes values in `range`.
    template <class V, class C>
    requires std::is_base_of_v<C, T> && std::is_arithmetic_v<V> ComponentBuilder&
    field(std::string name, V C::*member, Range range, Presence presence = Optional) {
        add<V>(
            std::move(name), presence, [member](const T& t) { return t.*member; },
            [member](T& t, V v) { t.*member = v; }, range);
        return *this;
    }

    /// A value read and set through member functions, such as a clamped slider value.
    template <class V, class C, class S>
    requires std::is_base_of_v<C, T> ComponentBuilder&
    field(std::string name, V (C::*get)() const, void (C::*set)(S), Presence presence = Optional) {
        add<std::decay_t<V>>(
            std::move(name), presence, [get](const T& t) { return (t.*get)(); },
            [set](T& t, std::decay_t<V> v) { (t.*set)(std::move(v)); });
        return *this;
    }

    /// The one-line meaning of the field or event described just before, shown by the
    /// component reference (every field has one).
    ComponentBuilder& means(std::string meaning) {
        type_.describeLast(std::move(meaning));
        return *this;
    }

    /// Marks the template field `name`, described before, as one whose templates the component
    /// instantiates when it is created or at its first frame (see FieldInfo::placesAtStart).
    ComponentBuilder& placesAtStart(std::string_view name) {
        type_.markPlacesAtStart(name);
        return *this;
    }

    /// A rule between two number or point fields described before: `lower` lies below `upper`,
    /// on every axis for points. A file whose values (the class's defaults for those it leaves
    /// out) break it has a fault at the value of `upper` (at the component when it leaves
    /// `upper` out) that names both values and ends with `consequence`:
    ///
    ///     .below<float>("nearPlane", "farPlane", "so the camera sees nothing")
    template <class V>
    requires std::is_arithmetic_v<V> || std::is_same_v<V, engine::Vector3> ComponentBuilder&
    below(std::string_view lower, std::string_view upper, std::string consequence) {
        const std::size_t low = fieldIndex(lower);
        const std::size_t high = fieldIndex(upper);
        const auto& fields = type_.fields();
        const V lowDefault = std::any_cast<V>(fields[low].data(type_.prototype()));
        const V highDefault = std::any_cast<V>(fields[high].data(type_.prototype()));
        const std::string what = type_.name() + "." + std::string(lower) + " ";
        const std::string than = " is not below " + std::string(upper) + " ";
        const std::string why =
            std::string(std::is_same_v<V, engine::Vector3> ? " on every axis" : "") + ", " +
            std::move(consequence);
        type_.addRule(
            {high, [=](const std::vector<std::any>& values) -> std::optional<std::string> {
                 const V* a = std::any_cast<V>(&values[low]);
                 const V* b = std::any_cast<V>(&values[high]);
                 const V& l = a != nullptr ? *a : lowDefault;
                 const V& h = b != nullptr ? *b : highDefault;
                 if (liesBelow(l, h)) {
                     return std::nullopt;
                 }
                 return what + FieldKind<V>::show(l) + than + FieldKind<V>::show(h) + why;
             }});
        return *this;
    }

    /// An event without a value (a button's click). Its bindings are added to the event.
    template <class C>
    requires std::is_base_of_v<C, T> ComponentBuilder& event(std::string name,
                                                             engine::Event<>& (C::*get)()) {
        addEvent(std::move(name), false,
                 [get](T& t, std::vector<Binding> bindings, std::string event) {
                     t.listen((t.*get)(), [&t, bindings = std::move(bindings), event] {
                         for (const auto& b : bindings) {
                             b.invoke(t, event, std::nullopt);
                         }
                     });
                 });
        return *this;
    }

    /// An event with a float (a slider's new value), which goes to bound operations that
    /// take a float and are bound without an argument.
    template <class C>
    requires std::is_base_of_v<C, T> ComponentBuilder& event(std::string name,
                                                             engine::Event<float>& (C::*get)()) {
        addEvent(std::move(name), true,
                 [get](T& t, std::vector<Binding> bindings, std::string event) {
                     t.listen((t.*get)(), [&t, bindings = std::move(bindings), event](float value) {
                         for (const auto& b : bindings) {
                             b.invoke(t, event, value);
                         }
                     });
                 });
        return *this;
    }

    template <class C>
    requires std::is_base_of_v<C, T> ComponentBuilder& operation(std::string name,
                                                                 void (C::*fn)()) {
        type_.addOperation({std::move(name), ArgumentKind::None,
                            [fn](engine::Component& c, const Argument&) { (self(c).*fn)(); }});
        return *this;
    }

    template <class C, class A>
    requires std::is_base_of_v<C, T> ComponentBuilder& operation(std::string name,
                                                                 void (C::*fn)(A)) {
        using Value = std::decay_t<A>;
        type_.addOperation(
            {std::move(name), argumentKind<Value>(),
             [fn](engine::Component& c, const Argument& a) { (self(c).*fn)(std::get<Value>(a)); }});
        return *this;
    }

private:
    // The registry finds a type's components by its name, so a component of this type is a T.
    static T& self(engine::Component& c) { return static_cast<T&>(c); }

    static bool liesBelow(double low, double high) { return low < high; }
    static bool liesBelow(engine::Vector3 low, engine::Vector3 high) {
        return low.x < high.x && low.y < high.y && low.z < high.z;
    }

    std::size_t fieldIndex(std::string_view name) const {
        const FieldInfo* field = type_.field(name);
        assert(field != nullptr && "a rule names fields described before it");
        return static_cast<std::size_t>(field - type_.fields().data());
    }

    template <class Value> static constexpr ArgumentKind argumentKind() {
        if constexpr (std::is_same_v<Value, std::string>) {
            return ArgumentKind::String;
        } else if constexpr (std::is_same_v<Value, float>) {
            return ArgumentKind::Float;
        } else if constexpr (std::is_same_v<Value, int>) {
            return ArgumentKind::Int;
        } else {
            static_assert(std::is_same_v<Value, bool>,
                          "an operation takes nothing, a string, a float, an int or a bool");
            return ArgumentKind::Bool;
        }
    }

    template <class V, class Get, class Set>
    void add(std::string name, Presence presence, Get get, Set set,
             std::optional<Range> range = std::nullopt) {
        using Kind = FieldKind<V>;
        FieldInfo info;
        info.name = std::move(name);
        info.kind = Kind::name(registry_);
        info.required = presence == Required;
        info.defaultText = Kind::show(get(static_cast<const T&>(type_.prototype())));
        if constexpr (std::is_same_v<typename Kind::Data, V>) {
            info.data = [get](const engine::Component& c) {
                return std::any(get(static_cast<const T&>(c)));
            };
        }
        info.show = [get](const engine::Component& c) {
            return Kind::show(get(static_cast<const T&>(c)));
        };
        info.read = [range, field = info.name](const Node& node, ReadContext& context) -> std::any {
            auto data = Kind::read(node, context);
            if constexpr (std::is_arithmetic_v<V>) {
                if (data && range && (*data < range->min || *data > range->max)) {
                    context.fault(node, "'" + field + "' takes " + Kind::show(V(range->min)) +
                                            ".." + Kind::show(V(range->max)) + ", not " +
                                            std::string(node.scalar()));
                    return {};
                }
            } else {
                static_cast<void>(range); // only numbers have a range
            }
            return data ? std::any(std::move(*data)) : std::any();
        };
        info.isNone = [](const std::any& data) {
            return Kind::isNone(std::any_cast<const typename Kind::Data&>(data));
        };
        info.noneEntries = [](const std::any& data) {
            const auto& d = std::any_cast<const typename Kind::Data&>(data);
            if constexpr (requires { Kind::noneEntries(d); }) {
                return Kind::noneEntries(d);
            } else {
                return std::vector<std::size_t>();
            }
        };
        info.apply = [set](engine::Component& c, const std::any& data, const Linker& linker) {
            set(self(c), Kind::make(std::any_cast<const typename Kind::Data&>(data), linker));
        };
        type_.addField(std::move(info));
    }

    template <class Attach> void addEvent(std::string name, bool passesFloat, Attach attach) {
        FieldInfo info;
        info.name = name;
        info.kind = passesFloat ? "event with a float" : "event";
        info.event = true;
        info.defaultText = "[]";
        info.show = [](const engine::Component&) { return std::string("[]"); };
        info.read = [passesFloat](const Node& node, ReadContext& context) -> std::any {
            auto data = readBindings(node, context, passesFloat);
            return data ? std::any(std::move(*data)) : std::any();
        };
        info.isNone = [](const std::any&) { return false; };
        info.noneEntries = [](const std::any&) { return std::vector<std::size_t>(); };
        info.apply = [attach, name](engine::Component& c, const std::any& data,
                                    const Linker& linker) {
            attach(self(c),
                   FieldKind<std::vector<Binding>>::make(
                       std::any_cast<const std::vector<BindingData>&>(data), linker),
                   name);
        };
        type_.addField(std::move(info));
    }

    ComponentType& type_;
    const Registry& registry_;
};

template <class T> ComponentBuilder<T> Registry::add(std::string name) {
    auto type = std::make_shared<ComponentType>(std::move(name), [] {
        return std::shared_ptr<engine::Component>(engine::makeComponent<T>());
    });
    insert(type, std::type_index(typeid(T)));
    ComponentBuilder<T> builder(*type, *this);
    if constexpr (requires { T::describeFields(builder); }) {
        T::describeFields(builder);
    }
    return builder;
}

} // namespace scenedata
