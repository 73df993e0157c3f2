#pragma once

#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/scenedata/ComponentType.hpp"
#include "platform/scenedata/Document.hpp"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scenedata {

/// Where a field's value stands in its file, and each item of a list value.
struct ValueMarks {
    Mark at;
    std::vector<Mark> items;
};

/// A component as a checked file gives it: its class and the values of the fields the file
/// names, by the class's field order (an empty value for a field left out), with their places
/// in the file (no place for a field left out) for checks that look at the whole content.
struct ComponentData {
    std::shared_ptr<const ComponentType> type;
    std::vector<std::any> values;
    Mark mark; ///< the class name's
    std::vector<ValueMarks> marks;
};

/// An object as a checked file gives it. What the file leaves out is left as the engine's
/// object defaults (or, for a placed template, as the template has it).
struct ObjectData {
    std::string name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<engine::Vector3> position;
    std::optional<engine::Vector3> rotation; ///< Euler angles in degrees
    std::optional<engine::Vector3> scale;
    std::vector<ComponentData> components;
    std::vector<ObjectData> children;
    /// A placed template: the object is built from it; it has no components or children of
    /// its own.
    engine::TemplateRef placed;
    Mark mark; ///< the object's entry in its file
};

} // namespace scenedata
