/*
 * Keeps the component classes known by name and carries out edits of single fields on live
 * components. insert fills two maps, from name to description and from C++ type to name, which
 * find and kindName read. setField puts its text through the field readers and class rules that
 * files go through, with LiveScope resolving names against the running engine. It parses, reads,
 * checks the rules and then applies, and returns at the first stage with a fault, so the component
 * changes only at the end.
 */
#include "platform/scenedata/Registry.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/scenedata/Content.hpp"
#include "platform/scenedata/Document.hpp"
#include "platform/scenedata/Linker.hpp"
#include "platform/scenedata/ReadContext.hpp"
#include "platform/scenedata/Scope.hpp"

#include <atomic>
#include <cassert>

namespace scenedata {

namespace {

// Names as an edit of a live component sees them: the objects of its scene (or of its tree,
// while that is being built), the engine's assets and build list, the content's templates
// and layers.
class LiveScope : public Scope, public Linker {
public:
    // The content may be null. Template and layer names then resolve to nothing, while assets,
    // scenes and objects are still found through the component.
    LiveScope(engine::Component& component, const Content* content)
        : component_(component), content_(content) {}

    bool hasAsset(AssetKind kind, std::string_view name) const override {
        const engine::Assets& assets = engine().assets();
        switch (kind) {
        case AssetKind::Sprite:
            return assets.sprite(name) != nullptr;
        case AssetKind::Clip:
            return assets.clip(name) != nullptr;
        case AssetKind::Material:
            return assets.material(name) != nullptr;
        case AssetKind::Mesh:
            return assets.mesh(name) != nullptr;
        }
        return false;
    }
    engine::TemplateRef findTemplate(std::string_view name) const override {
        return content_ != nullptr ? content_->findTemplate(name) : nullptr;
    }
    bool hasScene(std::string_view name) const override {
        return engine().scenes().buildIndexOf(name).has_value();
    }
    std::optional<int> layerNumber(std::string_view name) const override {
        if (content_ == nullptr) {
            return std::nullopt;
        }
        const auto it = content_->layers.find(name);
        return it == content_->layers.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<std::vector<const engine::Component*>>
    objectAt(std::string_view path) const override {
        // Uses the same lookup as the Linker side, so checking a value and applying it agree on
        // which object a path means.
        const engine::GameObject* found = object(path);
        if (found == nullptr) {
            return std::nullopt;
        }
        std::vector<const engine::Component*> components;
        for (const auto& c : found->components()) {
            components.push_back(c.get());
        }
        return components;
    }

    engine::Engine& engine() const override { return component_.engine(); }
    engine::GameObject* object(std::string_view path) const override {
        if (const engine::Scene* scene = component_.gameObject().scene()) {
            return scene->find(path);
        }
        // An object in no scene belongs to a tree outside it, so the path is searched from the
        // topmost parent.
        engine::GameObject* top = &component_.gameObject();
        while (top->parent() != nullptr) {
            top = top->parent();
        }
        // shared_from_this needs the top object to be held by a shared_ptr already; otherwise it
        // throws std::bad_weak_ptr.
        return engine::detail::findByPath({top->shared_from_this()}, path);
    }

private:
    engine::Component& component_;
    const Content* content_;
};

} // namespace

Registry::Registry() {
    // One counter for the whole process. The atomic increment gives registries made at once on
    // several threads different numbers; the first gets 1.
    static std::atomic<std::uint64_t> registries{0};
    serial_ = ++registries;
}

std::shared_ptr<const ComponentType> Registry::find(std::string_view name) const {
    const auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::string Registry::kindName(std::type_index type) const {
    const auto it = names_.find(type);
    return it == names_.end() ? "component" : it->second;
}

void Registry::insert(std::shared_ptr<ComponentType> type, std::type_index cppType) {
    assert(!types_.contains(type->name()) && "a component class is registered once");
    // Filled first, because the next line moves `type` away.
    names_.emplace(cppType, type->name());
    types_.emplace(type->name(), std::move(type));
}

std::vector<Diagnostic> Registry::setField(engine::Component& component, std::string_view field,
                                           std::string_view yamlText,
                                           const Content* content) const {
    const std::string file = "edit of " + component.describe();
    std::vector<Diagnostic> faults;
    const auto type = find(component.typeName());
    const FieldInfo* info = type ? type->field(field) : nullptr;
    // An unknown class leaves info null as well, so it is reported as a missing field.
    if (info == nullptr || info->event) {
        const std::string what = info == nullptr ? "no field '" : "an event, not a value: '";
        faults.push_back(
            {file, 0, 0,
             std::string(component.typeName()) + " has " + what + std::string(field) + "'"});
        return faults;
    }
    auto parsed = parseDocument(yamlText);
    if (const auto* fault = std::get_if<ParseFault>(&parsed)) {
        // These positions count within yamlText, not within a scene file.
        faults.push_back({file, fault->mark.line, fault->mark.column, fault->message});
        return faults;
    }
    // The node belongs to the document inside `parsed`, which must therefore outlive the read.
    const Node& node = std::get<Document>(parsed).root();
    LiveScope scope(component, content);
    ReadContext context(*this, scope, file, faults);
    const std::any value = info->read(node, context);
    checkRequired(*info, value, node, context, component.typeName());
    if (!faults.empty()) {
        return faults;
    }
    // The class's rules between fields hold for the edited value with the live others.
    std::vector<std::any> values;
    for (const FieldInfo& f : type->fields()) {
        // Values follow the order of type->fields(), the order in which readComponent hands them
        // to the same rules. A field without a `data` getter gives an empty value, like one a file
        // leaves out.
        values.push_back(&f == info ? value : f.data ? f.data(component) : std::any());
    }
    for (const FieldRule& rule : type->rules()) {
        if (auto broken = rule.broken(values)) {
            // Has no place in the text, since the rule may fail on a live value that the text does
            // not contain.
            faults.push_back({file, 0, 0, component.gameObject().path() + ": " + *broken});
        }
    }
    if (!faults.empty()) {
        return faults;
    }
    // The same scope that checked the names now turns them into live objects. The hook comes
    // after, so it runs on a component that already has the new value.
    info->apply(component, value, scope);
    engine::detail::Hooks::onEdit(component);
    return faults;
}

} // namespace scenedata
