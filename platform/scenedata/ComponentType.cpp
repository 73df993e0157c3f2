/*
 * Stores what is described about a component class and answers lookups by name. Fields and events
 * share one list, which only grows at its end, so an index into it keeps its meaning and rules can
 * refer to fields by index. Descriptions build on each other: a field must be added before its
 * meaning, its start mark or a rule on it. `checkRequired` stands apart and applies a field's own
 * tests to a value read from a file.
 */
#include "platform/scenedata/ComponentType.hpp"

#include "platform/engine/Component.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/scenedata/Document.hpp"
#include "platform/scenedata/ReadContext.hpp"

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

void checkRequired(const FieldInfo& field, const std::any& value, const Node& node,
                   ReadContext& context, std::string_view owner) {
    // An empty value is one whose reading already reported a fault, so it gets no second one here.
    if (!field.required || !value.has_value()) {
        return;
    }
    const std::string what = "field '" + field.name + "' of " + std::string(owner);
    if (field.isNone(value)) {
        context.fault(node, what + " is required and cannot be none");
        return;
    }
    const auto none = field.noneEntries(value);
    if (none.empty()) {
        return;
    }
    const auto items = node.items();
    for (const std::size_t i : none) {
        // Positions 0 and 2 of a three-entry list give two faults, each at its entry; a position
        // past the node's items falls back to the whole node.
        context.fault(i < items.size() ? items[i] : node,
                      what + " is required and its entry " + std::to_string(i) + " cannot be none");
    }
}

std::string_view argumentKindName(ArgumentKind kind) {
    return kArgumentKindNames.name(kind);
}

// Members are initialised in declaration order, so prototype_ is made through the member create_;
// the parameter has been moved from by then.
ComponentType::ComponentType(std::string name,
                             std::function<std::shared_ptr<engine::Component>()> create)
    : name_(std::move(name)), create_(std::move(create)), prototype_(create_()) {
    assert(prototype_->typeName() == name_ && "a component class registers under its typeName");
}

// The result points into fields_, so adding another field may invalidate it.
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
    // `this->` is needed because the parameter hides the method of the same name.
    assert(this->field(field.name) == nullptr && "a field is described once");
    fields_.push_back(std::move(field));
}

void ComponentType::markPlacesAtStart(std::string_view name) {
    // Searched again here because `field` returns a pointer to const and the mark has to be
    // written.
    const auto it = std::find_if(fields_.begin(), fields_.end(),
                                 [name](const FieldInfo& f) { return f.name == name; });
    assert(it != fields_.end() && "a field is described before it is marked");
    it->placesAtStart = true;
}

void ComponentType::describeLast(std::string meaning) {
    assert(!fields_.empty() && "a field is described before its meaning");
    // Also tested at run time, since back() on an empty vector is undefined when asserts are
    // compiled out. Operations live in their own list, so adding one does not change which field
    // is last.
    if (!fields_.empty()) {
        fields_.back().meaning = std::move(meaning);
    }
}

void ComponentType::addOperation(OperationInfo operation) {
    assert(this->operation(operation.name) == nullptr && "an operation is described once");
    operations_.push_back(std::move(operation));
}

void ComponentType::addRule(FieldRule rule) {
    assert(rule.field < fields_.size() && "a rule stands at a described field");
    rules_.push_back(std::move(rule));
}

} // namespace scenedata
