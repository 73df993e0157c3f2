#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class Component;
}

namespace scenedata {

class Linker;
class Node;
class ReadContext;

/// The one optional argument of a public operation called from scene data.
using Argument = std::variant<std::monostate, std::string, float, int, bool>;
enum class ArgumentKind { None, String, Float, Int, Bool };

/// "none", "string", "float", "int" or "bool".
std::string_view argumentKindName(ArgumentKind kind);

/// A public operation of a component class that scene data can bind to an event.
struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    /// Calls the operation on a component of the class; the argument is of `argument`'s kind.
    std::function<void(engine::Component&, const Argument&)> invoke;
};

/// A configured field of a component class, or an event of it that scene data binds.
struct FieldInfo {
    std::string name;
    std::string kind;      ///< as files and messages name it: "float", "list of sprites"
    bool required = false; ///< a file must give it, and a reference in it must lead somewhere
    bool event = false;    ///< an event: its bindings are added, it is not a value to edit
    /// A template field whose templates the component instantiates when it is created or at
    /// its first frame (a spawner's list): the content check refuses a template that reaches
    /// itself through such fields.
    bool placesAtStart = false;
    std::string defaultText; ///< the class's own default, as a file would write it
    /// For a kind whose value is its own data (a number, a string, a point, a colour): a
    /// component's value as `read` gives one (of the prototype: the class's default). Null for
    /// references and the lists of them.
    std::function<std::any(const engine::Component&)> data;
    /// One line saying what the field is for, in the words of whoever writes content.
    std::string meaning;
    /// Reads and checks a value; an empty result when it has a fault, which it has reported.
    std::function<std::any(const Node&, ReadContext&)> read;
    /// Whether a value that `read` gave stands for nothing (an empty reference).
    std::function<bool(const std::any&)> isNone;
    /// Of a list that `read` gave, the positions of the entries that stand for nothing; empty
    /// for a value that is not a list.
    std::function<std::vector<std::size_t>(const std::any&)> noneEntries;
    /// A live component's value, as a file would write it (references as the path or name
    /// they lead to); for inspection and scenario expectations.
    std::function<std::string(const engine::Component&)> show;
    /// Sets the live value made from what `read` gave on a component of the class.
    std::function<void(engine::Component&, const std::any&, const Linker&)> apply;
};

/// A condition between fields of a class that no one value breaks alone (a near plane below a
/// far plane). It is checked on what a file gives a component once each value has read
/// without a fault, and on a live component's values when one of them is edited.
struct FieldRule {
    std::size_t field; ///< the index of the field whose value a broken rule stands at
    /// The fault's text when the values, by the class's field order (an empty value for a
    /// field left out, which then has the class's default), break the rule.
    std::function<std::optional<std::string>(const std::vector<std::any>&)> broken;
};

/// Records the faults of a required field's value that `read` gave at `node`: a value that
/// stands for nothing, or, for a list, each entry that does, at its own place. `owner` is the
/// class name as the file gives it.
void checkRequired(const FieldInfo& field, const std::any& value, const Node& node,
                   ReadContext& context, std::string_view owner);

/// A registered component class: its name, how to make one, its fields and its operations.
class ComponentType {
public:
    ComponentType(std::string name, std::function<std::shared_ptr<engine::Component>()> create);

    const std::string& name() const { return name_; }
    /// A new component with the class's defaults.
    std::shared_ptr<engine::Component> create() const { return create_(); }
    /// One component made at registration, never live: the class's defaults, and what a
    /// checked file's references to this class are tested against.
    const engine::Component& prototype() const { return *prototype_; }

    /// In registration order, which is also the order in which they are set.
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<OperationInfo>& operations() const { return operations_; }
    const std::vector<FieldRule>& rules() const { return rules_; }
    /// Null when the class has no field or operation of that name.
    const FieldInfo* field(std::string_view name) const;
    const OperationInfo* operation(std::string_view name) const;

    void addField(FieldInfo field);
    /// Marks a described field as one that places its templates at start (FieldInfo).
    void markPlacesAtStart(std::string_view field);
    /// Gives the field (or event) described last its one-line meaning.
    void describeLast(std::string meaning);
    void addOperation(OperationInfo operation);
    void addRule(FieldRule rule);

private:
    std::string name_;
    std::function<std::shared_ptr<engine::Component>()> create_;
    std::shared_ptr<const engine::Component> prototype_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
    std::vector<FieldRule> rules_;
};

} // namespace scenedata
