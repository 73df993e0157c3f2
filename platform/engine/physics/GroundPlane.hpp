#pragma once

#include "platform/engine/Component.hpp"

namespace engine {

/// Marks the scene's ground: while active, the physics has an endless flat static plane facing
/// up at its object's world height, on its object's layer, and vehicles cast their wheel rays
/// against that plane alone, without asking the broadphase. The last one enabled counts; at
/// most one per scene is expected. The plane stays where it was when the object moves.
class GroundPlane : public Component {
public:
    std::string_view typeName() const override { return "GroundPlane"; }

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
