#pragma once

#include "platform/engine/Colour.hpp"
#include "platform/engine/Component.hpp"

namespace engine {

/// A directional light shining along its object's forward (+Z), with the ambient light of the
/// scene. A renderer lights the active scene with its first active light (or a default light
/// from above when there is none).
class Light : public Component {
public:
    std::string_view typeName() const override { return "Light"; }

    Colour colour = Colour::white();
    /// Multiplies `colour`; 0 turns the light off.
    float intensity = 1;
    /// Light that reaches every surface from all sides.
    Colour ambient{0.35f, 0.35f, 0.4f, 1};
};

} // namespace engine
