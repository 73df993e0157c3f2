#pragma once

#include "platform/engine/Math.hpp"

#include <compare>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionWorld;

namespace engine {

/// Names one collider of a CollisionWorld. Ids of removed colliders are stale: they never name a
/// later collider, even one that reuses the slot. A default id names nothing.
struct ColliderId {
    std::uint32_t index = 0;
    /// 0 never names a collider.
    std::uint32_t generation = 0;

    constexpr auto operator<=>(const ColliderId&) const = default;
};

/// A box in the collider's local space: `size` is the full extent along each local axis.
struct BoxShape {
    Vector3 centre;
    Vector3 size{1, 1, 1};
};

/// A sphere in the collider's local space.
struct SphereShape {
    Vector3 centre;
    float radius = 0.5f;
};

/// The shape of a collider, before its object's scale. Sizes and radii are not negative.
using ColliderShape = std::variant<BoxShape, SphereShape>;

enum class TriggerPhase { Enter, Stay, Exit };

/// One trigger contact of a step: `other` touches (or stopped touching) the volume `trigger`.
/// The user data are the colliders' values when the event was gathered; for a removed collider,
/// its value at removal. This layer never reads through them.
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    ColliderId trigger;
    ColliderId other;
    void* triggerUserData = nullptr;
    void* otherUserData = nullptr;

    bool operator==(const TriggerEvent&) const = default;
};

/// Trigger volumes over Bullet's collision world. Colliders are boxes and spheres with a pose;
/// a trigger reports which colliders overlap its exact shape (a contact of negative distance, not
/// an overlap of bounding boxes). Pairs of two non-trigger colliders are never tested. There is no
/// dynamics: colliders are where their owner puts them.
///
/// Events are only gathered by `step` and `drainRemovalExits`, never delivered from inside Bullet,
/// so the owner may change the world freely while dispatching them.
///
/// For every pair of a trigger T and another collider C (C may be a trigger too; two triggers
/// report to each other both ways):
///  - Enter in the first step in which they overlap,
///  - Stay in every later step in which they still overlap (not in the step of the Enter),
///  - Exit in the first step in which they no longer overlap, or when one of them leaves (below).
/// Each step appends, in this order: the Exits of colliders that left since the last step, then
/// the step's Exits, then its Enters, then its Stays; each group sorted by (trigger, other).
///
/// A collider leaves the world when it is removed or disabled. It then gets exactly one Exit from
/// each pair it was in (whichever side it was on), reported by the next `step` or at once by
/// `drainRemovalExits`, and no events afterwards until it is enabled again (then it enters anew,
/// even if it was re-enabled before the next step).
class CollisionWorld {
public:
    CollisionWorld();
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    /// Adds an enabled collider. Its shape is scaled by `scale` (a sphere by the largest scale
    /// component, in absolute value), then rotated (a unit quaternion) and moved, centre offset
    /// included. `userData` is the owner's value, kept as is.
    ColliderId add(const ColliderShape& shape, Vector3 position, Quaternion rotation, Vector3 scale,
                   bool isTrigger, void* userData = nullptr);
    /// Removes the collider; its exits follow (see the class). False when `id` is stale.
    bool remove(ColliderId id);
    /// True while `id` names a collider of this world (enabled or not).
    bool contains(ColliderId id) const;

    /// These change the collider from the next step on. False, and nothing changes, when `id` is
    /// stale. A pair that ends because of the change reports its Exit in the next step.
    bool setTransform(ColliderId id, Vector3 position, Quaternion rotation, Vector3 scale);
    bool setShape(ColliderId id, const ColliderShape& shape);
    bool setTrigger(ColliderId id, bool isTrigger);
    /// Disabling takes the collider out of the world (it leaves, see the class) but keeps its id,
    /// shape, pose and user data.
    bool setEnabled(ColliderId id, bool enabled);
    bool setUserData(ColliderId id, void* userData);

    /// The owner's value; null when `id` is stale.
    void* userData(ColliderId id) const;
    /// Number of colliders, enabled or not.
    std::size_t size() const;

    /// Runs Bullet's collision detection over the enabled colliders and appends this step's
    /// events to `out` (see the class for their order).
    void step(std::vector<TriggerEvent>& out);
    /// Appends now the Exits of the colliders that left since the last step, so that `step`
    /// does not report them again.
    void drainRemovalExits(std::vector<TriggerEvent>& out);

    /// The underlying Bullet world, for measuring its own pass. Add nothing to it.
    btCollisionWorld& bulletWorld();

private:
    struct Slot;
    /// A touching pair: trigger index in the high half, other index in the low half. Sorting the
    /// keys sorts the pairs by (trigger, other).
    using PairKey = std::uint64_t;

    Slot* find(ColliderId id);
    const Slot* find(ColliderId id) const;
    void insertIntoBullet(Slot& slot);
    void takeOutOfBullet(Slot& slot);
    void markLeaving(std::uint32_t index);
    void gatherTouchingPairs();
    TriggerEvent event(TriggerPhase phase, PairKey key) const;

    // Declared before the Bullet world, which still uses them while it is destroyed.
    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::vector<Slot> slots_;
    std::unique_ptr<btCollisionWorld> world_;

    std::vector<std::uint32_t> freeSlots_;
    /// Slots that left since the last step; removed ones are reused only once their exits are out.
    std::vector<std::uint32_t> leaving_;
    /// Pairs touching at the last step, sorted; `touching_` is this step's, swapped in after.
    std::vector<PairKey> touched_;
    std::vector<PairKey> touching_;
    std::vector<PairKey> scratch_;
    std::size_t live_ = 0;
};

} // namespace engine
