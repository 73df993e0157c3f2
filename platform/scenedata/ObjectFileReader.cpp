/*
 * Turns the parsed nodes of a scene or template into ObjectData trees and puts what is wrong with
 * them into the caller's fault list. Each read clears paths_, checks the object count, then goes
 * over the entries twice: index enters object paths and component prototypes in paths_, and
 * readObject with readComponent converts the values. The order matters, because values are checked
 * against paths_ through FileScope and may refer to an object further down. The passes also split
 * the reporting: index speaks for component names and clashing paths, readObject for object names,
 * keys and values.
 */
#include "platform/scenedata/ObjectFileReader.hpp"

#include "platform/scenedata/Content.hpp"
#include "platform/scenedata/Document.hpp"
#include "platform/scenedata/ReadContext.hpp"
#include "platform/scenedata/Registry.hpp"
#include "platform/scenedata/Scope.hpp"
#include "platform/scenedata/ValueReader.hpp"

#include <algorithm>
#include <span>

namespace scenedata {

namespace {

// The name an entry gives its object: its own, or that of the template it places.
std::optional<std::string> entryName(const Node& entry, bool placing) {
    // Nothing is reported from here: a name that is not a scalar falls through to the template's
    // name or to no name at all, and the fault is left to readObject.
    if (const Node* name = entry.find("name"); name && name->isScalar()) {
        return std::string(name->scalar());
    }
    if (const Node* templ = entry.find("template"); placing && templ && templ->isScalar()) {
        return std::string(templ->scalar());
    }
    return std::nullopt;
}

bool validName(const std::string& name) {
    // A '/' separates the steps of a path, so an object called "a/b" could not be told from a
    // child b of a. An empty name on a root would hand its children an empty parent path, which
    // index and readObject take to mean a root.
    return !name.empty() && name.find('/') == std::string::npos;
}

// A component entry: its class name alone, or a map from its class name to its fields.
struct ComponentEntry {
    std::string name;
    Node nameNode;
    Node fields;
};

// Accepts `- CarController` and `- CarController: {maxSpeed: 30}`. A map with two keys gives
// nothing, since it does not say which of them is the class.
std::optional<ComponentEntry> componentEntry(const Node& entry) {
    if (entry.isScalar()) {
        return ComponentEntry{std::string(entry.scalar()), entry, Node()};
    }
    if (entry.isMap() && entry.size() == 1 && (*entry.pairs().begin()).key.isScalar()) {
        const auto item = *entry.pairs().begin();
        return ComponentEntry{std::string(item.key.scalar()), item.key, item.value};
    }
    return std::nullopt;
}

// Aliases let a few lines of a file stand for any number of objects: count them before
// anything is kept of them, stopping at the limit.
bool withinObjectLimit(std::span<const Node> entries, const Node& at, ReadContext& context) {
    std::size_t count = 0;
    // A work list of spans still to be counted, so the entries themselves are not copied.
    std::vector<std::span<const Node>> open{entries};
    while (!open.empty()) {
        const auto level = open.back();
        open.pop_back();
        // A whole list is added before its entries are looked into, so the walk ends at the first
        // list that goes over. Aliased lists of two entries nested 19 deep count 2 + 4 + ... +
        // 524,288 = 1,048,574 and fail; 18 levels give 524,286 and pass.
        count += level.size();
        if (count > kMaxObjectsPerFile) {
            context.fault(at, "more than " + std::to_string(kMaxObjectsPerFile) +
                                  " objects, counting every copy an alias makes");
            return false;
        }
        for (const Node& entry : level) {
            if (const Node* children = entry.find("children")) {
                open.push_back(children->items());
            }
        }
    }
    return true;
}

} // namespace

// Answers name lookups while values are read: assets, templates, scenes and layers from the
// Content, objects from paths_. Both are held by reference, and the scope is made while paths_ is
// still empty, so it sees what index adds afterwards.
class ObjectFileReader::FileScope : public Scope {
public:
    FileScope(const Content& names, const std::map<std::string, Indexed, std::less<>>& paths)
        : names_(names), paths_(paths) {}

    bool hasAsset(AssetKind kind, std::string_view name) const override {
        switch (kind) {
        case AssetKind::Sprite:
            return names_.sprites.contains(name);
        case AssetKind::Clip:
            return names_.clips.contains(name);
        case AssetKind::Material:
            return names_.materials.contains(name);
        case AssetKind::Mesh:
            return names_.meshes.contains(name);
        }
        return false;
    }
    engine::TemplateRef findTemplate(std::string_view name) const override {
        return names_.findTemplate(name);
    }
    bool hasScene(std::string_view name) const override {
        return std::any_of(names_.scenes.begin(), names_.scenes.end(),
                           [name](const SceneData& s) { return s.name == name; });
    }
    std::optional<int> layerNumber(std::string_view name) const override {
        const auto it = names_.layers.find(name);
        return it == names_.layers.end() ? std::nullopt : std::optional(it->second);
    }
    // Nothing means that no object has the path; an empty list means that the object is there but
    // no component is known for it.
    std::optional<std::vector<const engine::Component*>>
    objectAt(std::string_view path) const override {
        const auto it = paths_.find(path);
        return it == paths_.end() ? std::nullopt : std::optional(it->second.components);
    }

private:
    const Content& names_;
    const std::map<std::string, Indexed, std::less<>>& paths_;
};

std::vector<ObjectData> ObjectFileReader::readScene(const Node& list) {
    // Paths left from an earlier call would clash with the new ones and let values refer to
    // objects of another read.
    paths_.clear();
    FileScope scope(names_, paths_);
    ReadContext context(registry_, scope, file_, faults_);
    if (!list.isSequence()) {
        context.fault(list, "expected a list of objects");
        return {};
    }
    if (!withinObjectLimit(list.items(), list, context)) {
        return {};
    }
    for (const Node& entry : list.items()) {
        // All roots are indexed before the first is read. With both calls in one loop, a reference
        // from the first root to the second would find no path.
        index(entry, "", true, context);
    }
    std::vector<ObjectData> roots;
    for (const Node& entry : list.items()) {
        if (auto object = readObject(entry, context, true, "")) {
            roots.push_back(std::move(*object));
        }
    }
    return roots;
}

std::optional<ObjectData> ObjectFileReader::readTemplate(const Node& entry) {
    paths_.clear();
    FileScope scope(names_, paths_);
    ReadContext context(registry_, scope, file_, faults_);
    // The fault list is shared and may already hold entries, so only growth past this count tells
    // against this template.
    const std::size_t before = context.faultCount();
    if (!withinObjectLimit(std::span(&entry, 1), entry, context)) {
        return std::nullopt;
    }
    index(entry, "", false, context);
    auto root = readObject(entry, context, false, "");
    return context.faultCount() == before ? root : std::nullopt;
}

// The first pass: every object's path with its components, so that references can lead to
// objects later in the file.
void ObjectFileReader::index(const Node& entry, const std::string& parentPath, bool placing,
                             ReadContext& context) {
    const auto name = entryName(entry, placing);
    if (!name || !validName(*name)) {
        return; // reported by readObject
    }
    const std::string path = parentPath.empty() ? *name : parentPath + "/" + *name;
    Indexed indexed{{}, entry.mark()};
    const Node* templ = entry.find("template");
    if (placing && templ && templ->isScalar()) {
        // A placed object is known by the components of its template's root. Objects below that
        // root get no entry in paths_, and a template name that is not found still enters the
        // object's path, with no components.
        if (const auto it = names_.templates.find(templ->scalar()); it != names_.templates.end()) {
            for (const ComponentData& c : it->second.root->components) {
                indexed.components.push_back(&c.type->prototype());
            }
        }
    } else if (const Node* components = entry.find("components");
               components && components->isSequence()) {
        for (const Node& c : components->items()) {
            const auto ce = componentEntry(c);
            if (!ce) {
                context.fault(c, "a component is its class name, or a map from its class name "
                                 "to its fields");
            } else if (const auto type = registry_.find(ce->name)) {
                // No live component exists while a file is read, so the class's prototype stands
                // in for it. The pointer does not own it; the description must stay alive while
                // paths_ is in use.
                indexed.components.push_back(&type->prototype());
            } else {
                context.fault(ce->nameNode, "unknown component '" + ce->name + "'");
            }
        }
    }
    // The first object keeps the path, so on a clash `it` is that earlier one and supplies the
    // line in the message. Returning then leaves out the second one's children: two equal cars
    // with four wheels each give one fault, not five.
    const auto [it, fresh] = paths_.try_emplace(path, indexed);
    if (!fresh) {
        context.fault(entry, "two objects have the path '" + path + "' (the other is at line " +
                                 std::to_string(it->second.mark.line) + ")");
        return;
    }
    if (const Node* children = entry.find("children"); children && children->isSequence()) {
        for (const Node& child : children->items()) {
            index(child, path, placing, context);
        }
    }
}

std::optional<ObjectData> ObjectFileReader::readObject(const Node& entry, ReadContext& context,
                                                       bool placing,
                                                       const std::string& parentPath) {
    if (!entry.isMap()) {
        context.fault(entry, "an object is a map with its name, components and children");
        return std::nullopt;
    }
    ObjectData object;
    object.mark = entry.mark();
    bool named = false;
    // Both lists are only set aside in the loop. Keys come in file order, and the path that
    // components and children are read with needs the name, which may stand last.
    Node components, children;
    std::optional<Node> placedKey;
    const auto entries = context.entries(entry);
    for (const auto& e : entries) {
        if (e.key == "name") {
            if (auto name = readString(e.value, context)) {
                if (validName(*name)) {
                    object.name = *name;
                    named = true;
                } else {
                    context.fault(e.value, "an object name is not empty and has no '/'");
                }
            }
        } else if (e.key == "tag") {
            object.tag = readString(e.value, context);
        } else if (e.key == "layer") {
            object.layer = readLayer(e.value, context);
        } else if (e.key == "active") {
            object.active = readBool(e.value, context);
        } else if (e.key == "position") {
            object.position = readVector3(e.value, context);
        } else if (e.key == "rotation") {
            object.rotation = readVector3(e.value, context);
        } else if (e.key == "scale") {
            object.scale = readVector3(e.value, context);
        } else if (e.key == "components" || e.key == "children") {
            // A key with nothing after it, such as `children:`, is null and passes as an empty
            // list.
            if (e.value.isSequence()) {
                (e.key == "components" ? components : children) = e.value;
            } else if (!e.value.isNull()) {
                context.fault(e.value, "expected a list of " + e.key);
            }
        } else if (e.key == "template" && placing) {
            placedKey = e.keyNode;
            // The qualification picks the free function; the bare name would find this class's own
            // readTemplate.
            if (const auto t = scenedata::readTemplate(e.value, context); t && !t->expired()) {
                object.placed = t->lock();
                // The entry's own name wins in either key order: after `name: Box` this is
                // skipped, and after `template: Crate` a later valid name overwrites Crate.
                if (!named) {
                    object.name = object.placed->name();
                }
            } else if (t) {
                context.fault(e.value, "expected a template name");
            }
        } else if (e.key == "template") {
            context.fault(e.keyNode, "a template cannot place another template");
        } else {
            context.fault(e.keyNode, "unknown object key '" + e.key + "'");
        }
    }
    // A template key frees the entry from needing a name even when it led to no template, so a
    // misspelt template is not also reported as a missing name.
    if (!named && !object.placed && !placedKey) {
        context.fault(entry, "an object needs a name");
    }
    // Tests for the key, not for object.placed, so the fault appears even when the template could
    // not be found.
    if (placedKey && (components.size() > 0 || children.size() > 0)) {
        context.fault(*placedKey, "a placed template has no components or children of its own");
    }
    // Built the same way as in index: parent "Car" and name "Wheel" give "Car/Wheel".
    const std::string path = parentPath.empty() ? object.name : parentPath + "/" + object.name;
    for (const Node& c : components.items()) {
        if (auto component = readComponent(c, context, path)) {
            object.components.push_back(std::move(*component));
        }
    }
    for (const Node& c : children.items()) {
        if (auto child = readObject(c, context, placing, path)) {
            object.children.push_back(std::move(*child));
        }
    }
    return object;
}

std::optional<ComponentData>
ObjectFileReader::readComponent(const Node& entry, ReadContext& context, const std::string& path) {
    const auto ce = componentEntry(entry);
    const auto type = ce ? registry_.find(ce->name) : nullptr;
    if (!type) {
        return std::nullopt; // reported by index
    }
    const auto& fields = type->fields();
    // The values, the marks and `given` all run parallel to type->fields(). A field the file does
    // not name keeps an empty value and a default mark.
    ComponentData data{type, std::vector<std::any>(fields.size()), ce->nameNode.mark(),
                       std::vector<ValueMarks>(fields.size())};
    std::vector<bool> given(fields.size(), false);
    const std::size_t faultsBefore = context.faultCount();
    if (ce->fields.isMap()) {
        for (const auto& e : context.entries(ce->fields)) {
            const FieldInfo* field = type->field(e.key);
            if (field == nullptr) {
                context.fault(e.keyNode, "unknown field '" + e.key + "' of " + ce->name);
                continue;
            }
            // The field pointer leads into the array behind fields, so the difference is its
            // index: the third field gives 2. This holds only while type->field returns a pointer
            // into that same array.
            const auto i = static_cast<std::size_t>(field - fields.data());
            // Set whatever the read gives, so a field with a faulty value is not reported again
            // below as left out.
            given[i] = true;
            data.values[i] = field->read(e.value, context);
            data.marks[i].at = e.value.mark();
            for (const Node& item : e.value.items()) {
                data.marks[i].items.push_back(item.mark());
            }
            checkRequired(*field, data.values[i], e.value, context, ce->name);
        }
    } else if (!ce->fields.isNull()) {
        context.fault(ce->fields, "the fields of " + ce->name + " are a map from names to values");
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].required && !given[i]) {
            context.fault(ce->nameNode, ce->name + " needs field '" + fields[i].name + "'");
        }
    }
    // A rule between values means something only once each of them is sound.
    if (context.faultCount() == faultsBefore) {
        for (const FieldRule& rule : type->rules()) {
            if (auto broken = rule.broken(data.values)) {
                // Points at the value of the field the rule names. If the file left that field out
                // there is no such place, and the class name's is used.
                const Mark at = given[rule.field] ? data.marks[rule.field].at : data.mark;
                context.fault(at, path + ": " + *broken);
            }
        }
    }
    return data;
}

} // namespace scenedata
