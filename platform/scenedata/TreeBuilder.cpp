/*
 * Turns checked object data into engine objects and resolves the paths between them. `build` adds
 * one root and descends through `fill`, which queues each component it attaches together with its
 * data; `link` then drains that queue, passing this builder to the fields as their Linker. Build
 * every root before linking, and keep the data trees alive until then, since the queue points into
 * them.
 */
#include "platform/scenedata/TreeBuilder.hpp"

#include "platform/engine/GameObject.hpp"

namespace scenedata {

namespace {

/// Below this many objects a level is searched in place rather than indexed.
constexpr std::size_t kIndexedLevel = 32;

} // namespace

void TreeBuilder::build(const ObjectData& data, engine::GameObject& target) {
    roots_.push_back(&target);
    fill(data, target);
}

void TreeBuilder::fill(const ObjectData& data, engine::GameObject& target) {
    // The placed template goes in first, so that the settings below override what it gave the
    // object; those left unset keep its values.
    if (data.placed) {
        data.placed->build(target);
    }
    target.setName(data.name);
    if (data.tag) {
        target.setTag(*data.tag);
    }
    if (data.layer) {
        target.setLayer(*data.layer);
    }
    if (data.active) {
        target.setActive(*data.active);
    }
    if (data.position) {
        target.setLocalPosition(*data.position);
    }
    if (data.rotation) {
        target.setLocalRotation(
            engine::Quaternion::euler(data.rotation->x, data.rotation->y, data.rotation->z));
    }
    if (data.scale) {
        target.setLocalScale(*data.scale);
    }
    // Counts what the placed template has already added, not only this object's own data.
    target.reserve(target.components().size() + data.components.size(),
                   target.children().size() + data.children.size());
    for (const ComponentData& c : data.components) {
        auto component = c.type->create();
        target.attach(component);
        pending_.push_back({component.get(), &c});
    }
    for (const ObjectData& child : data.children) {
        fill(child, target.createChild(child.name));
    }
}

void TreeBuilder::link() {
    for (const Pending& p : pending_) {
        const auto& fields = p.data->type->fields();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // A field without a value is skipped and keeps its class default.
            if (p.data->values[i].has_value()) {
                fields[i].apply(*p.component, p.data->values[i], *this);
            }
        }
    }
    pending_.clear();
}

// Takes one segment per turn: "Yard/Gate" looks for "Yard" among the roots, then "Gate" among its
// children. A miss must return at once, because a null parent would make `named` search the roots
// again.
engine::GameObject* TreeBuilder::object(std::string_view path) const {
    engine::GameObject* at = nullptr;
    while (true) {
        const auto slash = path.find('/');
        at = named(at, path.substr(0, slash));
        if (at == nullptr || slash == std::string_view::npos) {
            return at;
        }
        path.remove_prefix(slash + 1);
    }
}

engine::GameObject* TreeBuilder::named(const engine::GameObject* parent,
                                       std::string_view name) const {
    const std::size_t size = parent != nullptr ? parent->children().size() : roots_.size();
    const auto at = [&](std::size_t i) {
        return parent != nullptr ? parent->children()[i].get() : roots_[i];
    };
    if (size < kIndexedLevel) {
        for (std::size_t i = 0; i < size; ++i) {
            if (at(i)->name() == name) {
                return at(i);
            }
        }
        return nullptr;
    }
    // The index is filled once and never refreshed, and its keys are views of names, so objects
    // must not be added or renamed at this level afterwards. try_emplace keeps the first of equal
    // names, as the scan above does.
    auto [level, fresh] = levels_.try_emplace(parent);
    if (fresh) {
        for (std::size_t i = 0; i < size; ++i) {
            level->second.try_emplace(at(i)->name(), at(i));
        }
    }
    const auto it = level->second.find(name);
    return it != level->second.end() ? it->second : nullptr;
}

} // namespace scenedata
