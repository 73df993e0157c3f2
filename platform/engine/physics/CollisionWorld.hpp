#pragma once

#include "platform/engine/LayerMask.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/physics/Shapes.hpp"
#include "platform/engine/physics/TriggerEvent.hpp"
#include "platform/engine/physics/TriggerPairs.hpp"
#include "platform/engine/physics/TriggerSweep.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Trigger volumes. Colliders are boxes and spheres with a pose, each on a layer; a trigger reports
/// which colliders on its contact layers overlap its exact shape (a contact of negative distance,
/// not an overlap of bounding boxes). Pairs of two non-trigger colliders are never tested, nor
/// pairs of two layers that no enabled trigger's contact layers name together (a trigger on one
/// of them whose contact layers hold the other): the table of the layers that meet is worked out
/// again at the step after a trigger's layer or contact layers change, or a trigger comes or
/// goes, and costs nothing otherwise. There is no dynamics: colliders are where their owner puts
/// them.
///
/// A step costs in proportion to the number of enabled colliders and of the pairs with a
/// trigger whose bounds overlap: the bounds stay sorted along one axis between steps (a
/// sort-and-sweep), so colliders that move a little cost little, scenery that is not a trigger
/// costs little however it crowds, and adding many colliders between two steps (a scene's at
/// once) costs one sort of the newcomers. A step in which no collider came, went or changed
/// reports the pairs of the step before without looking.
///
/// Events are only gathered by `step` and `drainRemovalExits`, so the owner may change the world
/// freely while dispatching them.
///
/// For every pair of a trigger T and another collider C on one of T's contact layers (C may be a
/// trigger too; two triggers report to each other both ways, each as its contact layers say):
///  - Enter in the first step in which they overlap,
///  - Stay in every later step in which they still overlap (not in the step of the Enter),
///  - Exit in the first step in which they no longer overlap, or when one of them leaves (below).
/// Each step appends, in this order: the Exits of pairs that left since the last step and touch
/// again (re-enabled colliders), its Enters, its Stays, the other Exits of colliders that left
/// since the last step, then the step's own Exits; each group sorted by (trigger, other). The
/// Exits come last so that, of a trigger's calls in one step, an Exit is the last it hears: a
/// volume that one collider leaves while another stays hears the leave after the stay.
///
/// A collider leaves the world when it is removed or disabled. It then gets exactly one Exit from
/// each pair it was in (whichever side it was on), reported by the next `step` or at once by
/// `drainRemovalExits`, and no events afterwards until it is enabled again (then it enters anew,
/// even if it was re-enabled before the next step).
///
/// This class keeps the colliders (their slots, poses and ids); the exact shape tests are
/// Shapes.hpp's, the sweep TriggerSweep's and the enters, stays and exits TriggerPairs'.
class CollisionWorld {
public:
    CollisionWorld();
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    /// Adds an enabled collider. Its shape is scaled by `scale` (a sphere by the largest scale
    /// component, in absolute value), then rotated (a unit quaternion) and moved, centre offset
    /// included. `userData` is the owner's value, kept as is. A trigger reports the colliders
    /// on `contactLayers` only.
    ColliderId add(const ColliderShape& shape, Vector3 position, Quaternion rotation, Vector3 scale,
                   bool isTrigger, void* userData = nullptr, int layer = 0,
                   LayerMask contactLayers = LayerMask::every());
    /// Makes room for `count` colliders in all, so that adding them reallocates nothing.
    void reserve(std::size_t count);
    /// Removes the collider; its exits follow (see the class). False when `id` is stale.
    bool remove(ColliderId id);
    /// Removes every collider at once, without any Exit: for an owner that drops all the
    /// colliders' objects together. Every id given out so far becomes stale.
    void clear();
    /// True while `id` names a collider of this world (enabled or not).
    bool contains(ColliderId id) const;

    /// These change the collider from the next step on. False, and nothing changes, when `id` is
    /// stale. A pair that ends because of the change reports its Exit in the next step. Setting
    /// the pose a collider has already costs next to nothing; a new position alone does not
    /// turn the shape anew.
    bool setTransform(ColliderId id, Vector3 position, Quaternion rotation, Vector3 scale);
    bool setShape(ColliderId id, const ColliderShape& shape);
    bool setTrigger(ColliderId id, bool isTrigger);
    /// Layer 0..31 (others count as their low five bits).
    bool setLayer(ColliderId id, int layer);
    /// The layers whose colliders a trigger reports; a pair that stops counting reports its Exit
    /// in the next step.
    bool setContactLayers(ColliderId id, LayerMask layers);
    /// Disabling takes the collider out of the world (it leaves, see the class) but keeps its id,
    /// shape, pose and user data.
    bool setEnabled(ColliderId id, bool enabled);
    bool setUserData(ColliderId id, void* userData);
    /// Colliders of one owner (not null) never touch each other: a car's volume does not meet
    /// its own body. None by default; false when `id` is stale.
    bool setOwner(ColliderId id, const void* owner);

    /// The owner's value; null when `id` is stale.
    void* userData(ColliderId id) const;
    /// Number of colliders, enabled or not.
    std::size_t size() const;

    /// Detects the overlaps of the enabled colliders and appends this step's events to `out`
    /// (see the class for their order).
    void step(std::vector<TriggerEvent>& out);
    /// Appends now the Exits of the colliders that left since the last step, so that `step`
    /// does not report them again. Costs in proportion to the pairs of those colliders.
    void drainRemovalExits(std::vector<TriggerEvent>& out);

private:
    struct Slot;

    Slot* find(ColliderId id);
    const Slot* find(ColliderId id) const;
    /// Works out the collider's shape in world space from its pose and shape.
    void place(std::uint32_t index);
    void updateBounds(std::uint32_t index);
    void updateBits(std::uint32_t index);
    void markLeaving(std::uint32_t index);
    /// Counts an enabled trigger's layer and contact layers in or out of those that make the
    /// layers meet; nothing for another collider.
    void countContacts(const Slot& slot, bool in);
    /// Applies `change` to the collider's slot (false when `id` is stale), keeping its bits and
    /// the contact layers' count in step.
    template <class Change> bool changeBits(ColliderId id, Change change);
    TriggerEvent event(TriggerPhase phase, PairKey key) const;

    std::vector<Slot> slots_;
    /// The world-space shapes, by slot index: what the exact tests read.
    std::vector<PlacedShape> shapes_;
    std::vector<SweptBounds> bounds_;
    LayerMeeting meeting_;
    TriggerSweep sweep_;
    TriggerPairs pairs_;
    /// Names the pairs' colliders in events (see `event`).
    TriggerPairs::EventOf eventOf_;
    /// A collider came, went or changed since the last step: else the step's pairs are the last.
    bool changed_ = true;

    std::vector<std::uint32_t> freeSlots_;
    /// Slots that left since the last step; removed ones are reused only once their exits are out.
    std::vector<std::uint32_t> leaving_;
    /// The removal exits of a step, held back until its enters and stays are out.
    std::vector<TriggerEvent> removalExits_;
    std::size_t live_ = 0;
};

} // namespace engine
