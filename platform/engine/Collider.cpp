/*
 * Takes layer and tag from the object, and tells the physics when the collider starts and stops
 * counting.
 */
#include "platform/engine/Collider.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

namespace engine {

int Collider::layer() const {
    return gameObject().layer();
}
const std::string& Collider::tag() const {
    return gameObject().tag();
}
bool Collider::compareTag(std::string_view tag) const {
    return gameObject().compareTag(tag);
}

// The collision world asserts that sizes are not negative: a radius of -1 becomes 0, a box side of
// -2 becomes 2.
ColliderShape Collider::collisionShape() const {
    if (shape == Shape::Sphere) {
        return SphereShape{centre, radius < 0 ? 0 : radius};
    }
    return BoxShape{centre, {std::abs(size.x), std::abs(size.y), std::abs(size.z)}};
}

void Collider::onEnable() {
    engine().physics().enable(*this);
}
void Collider::onDisable() {
    engine().physics().disable(*this);
}
void Collider::onDestroy() {
    engine().physics().disable(*this);
}

} // namespace engine
