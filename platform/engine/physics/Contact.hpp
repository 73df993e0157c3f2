#pragma once

#include "platform/engine/Math.hpp"

namespace engine {

class GameObject;
class Rigidbody;

/// One touching pair of a physics step, as one of its bodies hears of it: the other side, the
/// impulse the contact took in the step and where. Delivered at the step's event point, after
/// the trigger events; valid only during that call.
struct Contact {
    /// The other side's object: a body's, or a static collider's.
    GameObject& other;
    /// The other side's body; null when it is a static collider or the ground plane.
    Rigidbody* otherBody = nullptr;
    /// The impulse the solver applied over the pair's contact points in the step, in N·s (not
    /// negative). About the reduced mass times the closing speed for a hit that stops the pair.
    float impulse = 0;
    /// The world point of the pair's strongest contact point, on this body's surface.
    Vector3 point;
    /// Unit normal at that point, pointing from the other side towards this body.
    Vector3 normal{0, 1, 0};
};

} // namespace engine
