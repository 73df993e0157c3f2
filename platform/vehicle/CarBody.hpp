#pragma once

namespace engine {
class GameObject;
class Rigidbody;
} // namespace engine

namespace vehicle {

/// The body a part of a car belongs to: the Rigidbody on `part` or, failing that, the nearest
/// one above it; null when there is none. Valid during this call.
engine::Rigidbody* carBodyOf(engine::GameObject& part);

} // namespace vehicle
