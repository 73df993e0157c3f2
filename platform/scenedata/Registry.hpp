#pragma once

#include "platform/scenedata/ComponentType.hpp"
#include "platform/scenedata/Diagnostic.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {
class Component;
}

namespace scenedata {

struct Content;
template <class T> class ComponentBuilder;

/// The component classes that scene data can name, each described once (ComponentBuilder):
/// its fields with their kinds, defaults and presence, its events and its public operations.
/// Files fill fields by name; a field left out keeps the class's default.
///
/// This is the description of the classes only; reading files is ContentLoader's. Each part of
/// the program registers its own classes with one call per class (including
/// ComponentBuilder.hpp), for example in its own `registerXComponents(Registry&)`:
///
///     registry.add<AudioSource>("AudioSource").field("clip", &AudioSource::clip);
///
/// The engine's are in registerEngineComponents (EngineComponents.hpp). Content read with a
/// registry shares its descriptions, so the registry may go before the content.
class Registry {
public:
    Registry();
    /// A registry is one set of descriptions: content kept for it (see loadContent) is not
    /// shared with a copy that could describe more.
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    /// Registers T, default-constructible, under `name`, which must be T's typeName(); then
    /// lets T describe itself when it has `describeFields` (see ComponentBuilder). Describe its
    /// fields and operations through the returned builder, before any content is read. Defined
    /// in ComponentBuilder.hpp, which a file that registers classes includes.
    template <class T> ComponentBuilder<T> add(std::string name);

    /// The class of that name, or null.
    std::shared_ptr<const ComponentType> find(std::string_view name) const;
    const std::map<std::string, std::shared_ptr<ComponentType>, std::less<>>& types() const {
        return types_;
    }
    /// The registered name of the class `type` ("Button"), or "component" for a class that is
    /// not registered; for messages.
    std::string kindName(std::type_index type) const;

    /// The authoring-time edit: sets one configured field of a live component from a value
    /// written as in a file (object paths lead into the component's scene, or its tree while
    /// it is being built; assets are the engine's; template and layer names are those of
    /// `content`, when given), then runs the component's on-edit hook. Returns the faults (a
    /// value that breaks a rule of the class with the component's other values is one); on a
    /// fault nothing is changed and the hook does not run. Events cannot be edited.
    std::vector<Diagnostic> setField(engine::Component& component, std::string_view field,
                                     std::string_view yamlText,
                                     const Content* content = nullptr) const;

    /// A number no other registry of this process has.
    std::uint64_t serial() const { return serial_; }

private:
    void insert(std::shared_ptr<ComponentType> type, std::type_index cppType);

    std::map<std::string, std::shared_ptr<ComponentType>, std::less<>> types_;
    std::unordered_map<std::type_index, std::string> names_;
    std::uint64_t serial_;
};

} // namespace scenedata
