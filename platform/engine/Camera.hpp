#pragma once

#include "platform/engine/Colour.hpp"
#include "platform/engine/Component.hpp"

namespace engine {

/// A perspective view from its object: it looks along the object's forward (+Z) with the
/// object's up (+Y) up. A renderer draws the active scene from its first active camera, over
/// the camera's background colour (the sky).
class Camera : public Component {
public:
    std::string_view typeName() const override { return "Camera"; }

    /// Field of view across the picture's short side (up and down in a landscape window), in
    /// degrees.
    float fieldOfView = 60;
    /// Distances of the near and far clipping planes, in world units.
    float nearPlane = 0.3f;
    float farPlane = 1000;
    /// What shows where nothing is drawn.
    Colour background{0.53f, 0.72f, 0.90f, 1};
    /// The distance, in world units, at which the haze toward the background colour hides half
    /// of a surface; 0 or less for clear air.
    float fogDistance = 0;
    /// In a picture taller than wide, how far above the picture's middle the point straight
    /// ahead shows, as a fraction of the picture's height (a lens shifted down): a portrait
    /// phone's screen, whose buttons take its lower half, shows what is looked at higher up.
    /// 0 keeps it in the middle; a landscape picture always does.
    float portraitLift = 0;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderables;
    int renderSlot_ = -1; // place in the engine's Renderables while listed
};

} // namespace engine
