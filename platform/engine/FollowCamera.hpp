#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/Event.hpp"
#include "platform/engine/Math.hpp"

#include <string>

namespace engine {

/// Keeps its object behind the active object tagged `targetTag`: every frame it moves
/// `distance` world units behind the target (against the target's forward, flattened onto the
/// ground, so it turns with the target) and `height` above it, gliding there by the fraction
/// clamp(delta x `smoothing`, 0, 1) of the way, and looks at the point `lookHeight` above the
/// target. The camera swings round to the target's front and looks back along the way it goes
/// only while the target is driven backwards: moving backwards (faster than 1 unit a second
/// against its forward) and gaining backward speed (`reverseGain` units a second more than the
/// slowest it went backwards since it last moved forwards or stood). A car knocked back off a
/// wall only loses backward speed, so the camera stays behind it. It comes back behind once the
/// target moves forwards faster than 1 unit a second. The target's motion is measured over the
/// physics steps, in which it moves, not over frames, some of which run no step. When the
/// target's speed drops at once (a crash: more than `crashDeceleration` units a second, each
/// second), the camera shakes by up to `shake` units for `shakeSeconds`, dying away. All of it
/// follows the scaled game time, so a replay shakes the same. Where a solid collider or body
/// other than the target's own stands between the look point and that place, the camera comes
/// in to just in front of it, so the target stays in view; where that leaves it closer than
/// `closest` units to the look point, it rises over the target instead (as far as the way up is
/// clear) and looks down at it. With no such object it stays where it is.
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
    /// Backward speed, in units a second, the target must gain under its own drive before the
    /// camera looks back.
    float reverseGain = 1.5f;
    /// The nearest the camera comes to the look point along its line of sight before it rises
    /// over the target instead, in world units.
    float closest = 3;

protected:
    void onEnable() override;
    void onDisable() override;
    void everyFrame() override;

private:
    void measure(const GameObject& target, Vector3 forward);
    /// `place` moved in to keep the look point in sight of it, past anything in the way.
    Vector3 clearPlace(const GameObject& target, Vector3 look, Vector3 place);

    Connection steps_;    // while enabled: counts the physics steps
    double stepped_ = 0;  // scaled seconds of physics steps since the last measure
    bool placed_ = false; // the camera has been placed and the target measured once
    Vector3 lastTarget_{};
    float lastSpeed_ = 0;
    float slowestBack_ = -1; // slowest backward speed of this backward run; -1 outside one
    float facing_ = 1;       // 1 behind the target, -1 in front of it while it reverses
    double shakeUntil_ = -1; // scaled game time at which the shake has died away
};

} // namespace engine
