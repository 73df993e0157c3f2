#include "platform/scenedata/TreeBuilder.hpp"

#include "platform/engine/GameObject.hpp"

namespace scenedata {

void TreeBuilder::build(const ObjectData& data, engine::GameObject& target,
                        const std::string& path) {
    objects_.emplace(path, &target);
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
    for (const ComponentData& c : data.components) {
        auto component = c.type->create();
        target.attach(component);
        pending_.push_back({component.get(), &c});
    }
    for (const ObjectData& child : data.children) {
        build(child, target.createChild(child.name), path + "/" + child.name);
    }
}

void TreeBuilder::link() {
    for (const Pending& p : pending_) {
        const auto& fields = p.data->type->fields();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (p.data->values[i].has_value()) {
                fields[i].apply(*p.component, p.data->values[i], *this);
            }
        }
    }
    pending_.clear();
}

engine::GameObject* TreeBuilder::object(std::string_view path) const {
    const auto it = objects_.find(std::string(path));
    return it == objects_.end() ? nullptr : it->second;
}

} // namespace scenedata
