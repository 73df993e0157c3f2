#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/Event.hpp"

namespace engine {

/// A UI button. Clicks, from code or from input, reach the click handlers only while the
/// button is active in the hierarchy and enabled; otherwise they are ignored.
class Button : public Component {
public:
    std::string_view typeName() const override { return "Button"; }

    /// Handlers added in code (components binding themselves) or by scene data bindings.
    Event<>& onClick() { return onClick_; }
    /// Clicks the button. Returns false when the click was ignored (hidden or disabled).
    bool click();
    /// Whether the player can click it now.
    bool interactable() const { return isActiveAndEnabled(); }

private:
    Event<> onClick_;
};

} // namespace engine
