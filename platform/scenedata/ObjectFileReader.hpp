#pragma once

#include "platform/scenedata/Diagnostic.hpp"
#include "platform/scenedata/Document.hpp"
#include "platform/scenedata/ObjectData.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace scenedata {

struct Content;
class ReadContext;
class Registry;

/// The most objects one scene file or one template may hold, every copy made by an alias
/// counted.
inline constexpr std::size_t kMaxObjectsPerFile = 1'000'000;

/// Reads the object entries of one scene or template file into checked trees. Every fault is
/// reported, not only the first: an unknown key, component or field, a value of the wrong
/// kind, a reference that leads nowhere, a required field left out, two objects with one path,
/// values that break a rule of their class (FieldRule).
/// Object paths in values lead among the objects read by the same call: a scene's objects, or
/// one template's tree.
class ObjectFileReader {
public:
    /// `names` gives the content's layers, assets, scenes and templates; it and `registry`
    /// must outlive the reader.
    ObjectFileReader(const Registry& registry, const Content& names, std::string file,
                     std::vector<Diagnostic>& faults)
        : registry_(registry), names_(names), file_(std::move(file)), faults_(faults) {}

    /// A scene's root objects, from a list of object entries. An entry may place a template
    /// (`template: Name`). Entries with faults are left out.
    std::vector<ObjectData> readScene(const Node& list);
    /// One template's tree, from its root entry; nothing when it has faults.
    std::optional<ObjectData> readTemplate(const Node& entry);

private:
    struct Indexed {
        std::vector<const engine::Component*> components;
        Mark mark;
    };
    class FileScope;

    void index(const Node& entry, const std::string& parentPath, bool placing,
               ReadContext& context);
    /// `parentPath` is empty for a root.
    std::optional<ObjectData> readObject(const Node& entry, ReadContext& context, bool placing,
                                         const std::string& parentPath);
    /// `path` is the object's, for faults that name it.
    std::optional<ComponentData> readComponent(const Node& entry, ReadContext& context,
                                               const std::string& path);

    const Registry& registry_;
    const Content& names_;
    std::string file_;
    std::vector<Diagnostic>& faults_;
    std::map<std::string, Indexed, std::less<>> paths_;
};

} // namespace scenedata
