#pragma once

#include "platform/engine/Colour.hpp"
#include "platform/engine/Component.hpp"

namespace engine {

/// A directional light shining along its object's forward (+Z), with the ambient light of the
/// scene: `ambient` from the sky above, `groundAmbient` from the ground below, blended by where a
/// surface faces. A renderer lights the active scene with its first active light (or a default
/// light from above when there is none), and casts its shadows when `shadows` is on.
class Light : public Component {
public:
    std::string_view typeName() const override { return "Light"; }

    Colour colour = Colour::white();
    /// Multiplies `colour`; 0 turns the light off.
    float intensity = 1;
    /// Light that reaches every surface facing up from the sky.
    Colour ambient{0.35f, 0.35f, 0.4f, 1};
    /// Light that reaches every surface facing down, thrown back by the ground.
    Colour groundAmbient{0.2f, 0.18f, 0.16f, 1};
    /// Whether objects cast shadows in this light.
    bool shadows = true;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderables;
    int renderSlot_ = -1; // place in the engine's Renderables while listed
};

} // namespace engine
