#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Ref.hpp"

#include <string_view>

namespace game {

/// Opens and closes the garage's colour panel from the colour button. It remembers only what
/// it did last, not the panel's own state: a new instance starts "closed", so the first press
/// always shows the panel, even when the scene left it shown.
class colorButtonAcKapaSC : public engine::Component {
public:
    std::string_view typeName() const override { return "colorButtonAcKapaSC"; }

    // Configured.
    /// The colour panel. Required.
    engine::Ref<engine::GameObject> panel;

    /// Shows the panel if the last press hid it (or there was none), hides it otherwise.
    void PaneliAcKapa();

    /// Whether the last press showed the panel; false at creation.
    bool panelAcik() const { return panelAcik_; }

private:
    bool panelAcik_ = false;
};

} // namespace game
