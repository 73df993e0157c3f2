#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Ref.hpp"

#include <string_view>

namespace game {

/// The garage camera's orbit: every frame it stands on a horizontal circle around
/// `targetObject`, at the target's height, and looks at the target.
///
/// Radius and speed follow what is on display, looked up afresh each frame: the active object
/// tagged "Player" is the car, and a direct child of it tagged "bus" makes it a bus (deeper
/// descendants do not count). The radius aimed at is 20 world units for a bus, 8 for a car and
/// 5 when there is no car; the speed is `busRotationSpeed` for a bus, `playerRotationSpeed`
/// otherwise.
///
/// The first frame takes the radius aimed at as it is; from then on the radius glides towards
/// it by the fraction clamp(delta x `distanceChangeSpeed`, 0, 1) per frame. The angle is
/// time since start x speed, in degrees, computed from the total time each frame: at angle 0
/// the camera stands on the target's -Z side, and a positive angle turns it towards -X.
///
/// A missing `targetObject` is logged once and switches the component off.
class AutoRotateCamera : public engine::Component {
public:
    std::string_view typeName() const override { return "AutoRotateCamera"; }

    static constexpr float busDistance = 20;
    static constexpr float playerDistance = 8;
    static constexpr float noPlayerDistance = 5;

    // Configured.
    /// Centre of the orbit and the point looked at. Required.
    engine::Ref<engine::GameObject> targetObject;
    /// Degrees per second of game time while no bus is on display.
    float playerRotationSpeed = 5;
    /// Degrees per second of game time while a bus is on display.
    float busRotationSpeed = 2;
    /// Rate per second at which the radius approaches the radius aimed at.
    float distanceChangeSpeed = 2;

    /// The current, smoothed radius in world units; 0 until the first frame.
    float startRotationDistance() const { return startRotationDistance_; }
    /// The radius aimed at, from the latest lookup; 0 until the first frame.
    float targetRotationDistance() const { return targetRotationDistance_; }

protected:
    void onFirstFrame() override;
    void everyFrame() override;

private:
    enum class OnDisplay { Nothing, Car, Bus };
    OnDisplay lookUpDisplay() const;
    float GetRotationDistance() const;
    float GetRotationSpeed() const;

    float startRotationDistance_ = 0;
    float targetRotationDistance_ = 0;
};

} // namespace game
