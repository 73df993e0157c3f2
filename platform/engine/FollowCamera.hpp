#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

#include <string>

namespace engine {

/// Keeps its object behind the active object tagged `targetTag`: every frame it moves
/// `distance` world units behind the target (against the target's forward, flattened onto the
/// ground) and `height` above it, gliding there by the fraction clamp(delta x `smoothing`, 0,
/// 1) of the way, and looks at the point `lookHeight` above the target. With no such object it
/// stays where it is.
class FollowCamera : public Component {
public:
    std::string_view typeName() const override { return "FollowCamera"; }

    std::string targetTag = "Player";
    float distance = 9;
    float height = 3.5f;
    float lookHeight = 1;
    /// Per second of scaled game time; 0 or less jumps to the place at once.
    float smoothing = 6;

protected:
    void everyFrame() override;

private:
    bool placed_ = false;
};

} // namespace engine
