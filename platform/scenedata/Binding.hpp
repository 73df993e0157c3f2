#pragma once

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/scenedata/ComponentType.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace scenedata {

class Linker;

/// The checked form of one binding as a file gives it, before any object exists.
struct BindingData {
    enum class Action { Call, Activate, Deactivate, LoadScene };
    Action action = Action::Call;
    std::string path;               ///< the object called, activated or deactivated
    std::size_t componentIndex = 0; ///< Call: which of that object's components
    OperationInfo operation;        ///< Call
    Argument argument;              ///< Call: the fixed argument, if any
    bool passesEventValue = false;  ///< Call: the event's float is the argument
    std::string scene;              ///< LoadScene: a scene of the build list
};

/// One action bound in scene data to an event (a click, a slider change, a trigger contact):
/// call a public operation of a component with one optional argument, activate or deactivate
/// an object, or load a scene of the build list (immediately: the swap is at the frame's end).
class Binding {
public:
    /// The live binding for checked data, with its targets found through `linker`.
    static Binding make(const BindingData& data, const Linker& linker);

    /// Runs the action. `eventValue` is the event's own value (a slider's new value), given to
    /// an operation bound without an argument. An absent target is logged as an error naming
    /// `source` and `event`, and the action is skipped.
    void invoke(const engine::Component& source, std::string_view event,
                std::optional<float> eventValue) const;

private:
    BindingData::Action action_ = BindingData::Action::Call;
    engine::Ref<engine::Component> target_;
    engine::Ref<engine::GameObject> object_;
    OperationInfo operation_;
    Argument argument_;
    bool passesEventValue_ = false;
    std::string scene_;
};

} // namespace scenedata
