/*
 * Turns checked binding data into a live action and runs it when its event fires. `make` resolves
 * the path and the component index once, through the linker; `invoke` works from what was kept and
 * asks the references for their objects on each run. A target that `make` could not find is not
 * reported there: it counts as absent when the event fires.
 */
#include "platform/scenedata/Binding.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/scenedata/Linker.hpp"

namespace scenedata {

Binding Binding::make(const BindingData& data, const Linker& linker) {
    Binding b;
    b.action_ = data.action;
    b.operation_ = data.operation;
    b.argument_ = data.argument;
    b.passesEventValue_ = data.passesEventValue;
    b.scene_ = data.scene;
    if (engine::GameObject* object = linker.object(data.path)) {
        b.object_ = object;
        // The index was chosen before this object existed, so it is checked against the live list;
        // out of range leaves target_ empty.
        if (data.action == BindingData::Action::Call &&
            data.componentIndex < object->components().size()) {
            b.target_ = object->components()[data.componentIndex];
        }
    }
    return b;
}

void Binding::invoke(const engine::Component& source, std::string_view event,
                     std::optional<float> eventValue) const {
    using Action = BindingData::Action;
    const auto absent = [&](std::string_view what) {
        source.engine().log().error(source.describe() + ": the " + std::string(event) +
                                    " binding " + std::string(what) +
                                    " an absent object; it is skipped");
    };
    switch (action_) {
    case Action::Call:
        if (engine::Component* target = target_.get()) {
            // The event's value is used only if the binding asks for it: with a fixed argument of
            // 2, a slider moved to 0.5 still passes 2.
            const bool fromEvent = passesEventValue_ && eventValue.has_value();
            operation_.invoke(*target, fromEvent ? Argument(*eventValue) : argument_);
        } else {
            absent("calls " + operation_.name + " on");
        }
        break;
    case Action::Activate:
    case Action::Deactivate:
        if (engine::GameObject* object = object_.get()) {
            object->setActive(action_ == Action::Activate);
        } else {
            absent(action_ == Action::Activate ? "activates" : "deactivates");
        }
        break;
    case Action::LoadScene:
        source.engine().scenes().loadScene(scene_);
        break;
    }
}

} // namespace scenedata
