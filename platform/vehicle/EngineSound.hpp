#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/DamageablePart.hpp"

#include <span>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
}

namespace vehicle {

/// The sound of a car's engine: drives the audio source on its own object (a looping engine
/// clip) from the car's speed, every frame. The car's speed as a fraction of its top speed
/// (|speed| / maxSpeed, 0..1) is read through two curves, each a list of points (fraction,
/// value) joined by straight lines and flat beyond its ends: `pitchBySpeed` gives the source's
/// pitch, `volumeBySpeed` its volume, so the engine revs as the car speeds up. Once the engine
/// part is dead, the loop is stopped, and stopped again whenever it plays. Without an audio source
/// on its object the component does nothing.
class EngineSound : public engine::Component {
public:
    std::string_view typeName() const override { return "EngineSound"; }

    // Configured.
    /// Optional: the car whose speed is heard; none (or absent) is heard as a car at rest.
    engine::Ref<CarController> car;
    /// Optional: the part whose death silences the engine; none never silences it.
    engine::Ref<DamageablePart> enginePart;
    /// (speed fraction, pitch) points, in rising order of fraction.
    std::vector<engine::Vector2> pitchBySpeed{{0, 1}, {1, 2.5f}};
    /// (speed fraction, volume 0..1) points, in rising order of fraction.
    std::vector<engine::Vector2> volumeBySpeed{{0, 0.6f}, {1, 1}};

    /// The curve's value at `x`: the points joined by straight lines, flat beyond the first
    /// and the last; 1 for a curve without points.
    static float valueAt(std::span<const engine::Vector2> curve, float x);

protected:
    /// Sets the source's pitch and volume from this frame's speed (after the physics steps),
    /// or stops the source once the engine part is dead.
    void everyFrame() override;
};

} // namespace vehicle
