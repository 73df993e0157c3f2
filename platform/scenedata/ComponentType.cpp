#include "platform/scenedata/ComponentType.hpp"

#include "platform/engine/Component.hpp"
#include "platform/engine/EnumNames.hpp"

#include <algorithm>
#include <cassert>

namespace scenedata {

namespace {
constexpr auto kArgumentKindNames =
    engine::enumNames<ArgumentKind>({{ArgumentKind::None, "none"},
                                     {ArgumentKind::String, "string"},
                                     {ArgumentKind::Float, "float"},
                                     {ArgumentKind::Int, "int"},
                                     {ArgumentKind::Bool, "bool"}},
                                    "none");
} // namespace

std::string_view argumentKindName(ArgumentKind kind) {
    return kArgumentKindNames.name(kind);
}

ComponentType::ComponentType(std::string name,
                             std::function<std::shared_ptr<engine::Component>()> create)
    : name_(std::move(name)), create_(std::move(create)), prototype_(create_()) {
    assert(prototype_->typeName() == name_ && "a component class registers under its typeName");
}

const FieldInfo* ComponentType::field(std::string_view name) const {
    const auto it = std::find_if(fields_.begin(), fields_.end(),
                                 [name](const FieldInfo& f) { return f.name == name; });
    return it == fields_.end() ? nullptr : &*it;
}

const OperationInfo* ComponentType::operation(std::string_view name) const {
    const auto it = std::find_if(operations_.begin(), operations_.end(),
                                 [name](const OperationInfo& o) { return o.name == name; });
    return it == operations_.end() ? nullptr : &*it;
}

void ComponentType::addField(FieldInfo field) {
    assert(this->field(field.name) == nullptr && "a field is described once");
    fields_.push_back(std::move(field));
}

void ComponentType::markPlacesAtStart(std::string_view name) {
    const auto it = std::find_if(fields_.begin(), fields_.end(),
                                 [name](const FieldInfo& f) { return f.name == name; });
    assert(it != fields_.end() && "a field is described before it is marked");
    it->placesAtStart = true;
}

void ComponentType::addOperation(OperationInfo operation) {
    assert(this->operation(operation.name) == nullptr && "an operation is described once");
    operations_.push_back(std::move(operation));
}

} // namespace scenedata
