#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

#include <string>

namespace engine {

/// Keeps its object behind the active object tagged `targetTag`: every frame it moves
/// `distance` world units behind the target (against the target's forward, flattened onto the
/// ground, so it turns with the target) and `height` above it, gliding there by the fraction
/// clamp(delta x `smoothing`, 0, 1) of the way, and looks at the point `lookHeight` above the
/// target. While the target moves backwards (faster than 1 unit a second against its forward)
/// the camera swings round to its front and looks back along the way it goes. When the target's
/// speed drops at once (a crash: more than `crashDeceleration` units a second, each second), the
/// camera shakes by up to `shake` units for `shakeSeconds`, dying away. All of it follows the
/// scaled game time, so a replay shakes the same. Where a solid collider or body other than the
/// target's own stands between the look point and that place, the camera comes in to just in
/// front of it, so the target stays in view. With no such object it stays where it is.
class FollowCamera : public Component {
public:
    std::string_view typeName() const override { return "FollowCamera"; }

    std::string targetTag = "Player";
    float distance = 9;
    float height = 3.5f;
    float lookHeight = 1;
    /// Per second of scaled game time; 0 or less jumps to the place at once.
    float smoothing = 6;
    /// Largest offset of the shake at a crash, in world units; 0 shakes never.
    float shake = 0.3f;
    float shakeSeconds = 0.7f;
    /// Units a second, each second, of lost speed that count as a crash.
    float crashDeceleration = 40;

protected:
    void everyFrame() override;

private:
    bool placed_ = false;
    Vector3 lastTarget_{};
    float lastSpeed_ = 0;
    float facing_ = 1;       // 1 behind the target, -1 in front of it while it reverses
    double shakeUntil_ = -1; // scaled game time at which the shake has died away
};

} // namespace engine
