#pragma once

#include <compare>
#include <cstdint>

namespace engine {

/// Names one collider of a CollisionWorld. Ids of removed colliders are stale: they never name a
/// later collider, even one that reuses the slot. A default id names nothing.
struct ColliderId {
    std::uint32_t index = 0;
    /// 0 never names a collider.
    std::uint32_t generation = 0;

    constexpr auto operator<=>(const ColliderId&) const = default;
};

enum class TriggerPhase { Enter, Stay, Exit };

/// One trigger contact of a step: `other` touches (or stopped touching) the volume `trigger`.
/// The user data are the colliders' values when the event was gathered; for a removed collider,
/// its value at removal. The collision layer never reads through them.
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    ColliderId trigger;
    ColliderId other;
    void* triggerUserData = nullptr;
    void* otherUserData = nullptr;

    bool operator==(const TriggerEvent&) const = default;
};

} // namespace engine
