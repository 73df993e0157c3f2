/*
 * Enters the body into the physics world when it is enabled and takes it out when disabled. In
 * between, reads and changes of its motion reach the Bullet body through bulletBody(); without
 * one, reads give zero or false. A new velocity, an impulse or a force also wakes the body, so
 * that the next step moves it.
 */
#include "platform/engine/physics/Rigidbody.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/physics/Dynamics.hpp"

namespace engine {

// The search starts at the parent, so an object's own body is never its carrier; a disabled body
// is passed over and the search goes on above it.
Rigidbody* carrierOf(const GameObject& o) {
    for (const GameObject* p = o.parent(); p != nullptr; p = p->parent()) {
        if (Rigidbody* body = p->getComponent<Rigidbody>(); body != nullptr && body->enabled()) {
            return body;
        }
    }
    return nullptr;
}

Rigidbody::Rigidbody() = default;
// Defined here because destroying the unique_ptr needs the complete BulletBody, which the header
// only declares.
Rigidbody::~Rigidbody() = default;

void Rigidbody::onEnable() {
    engine().physics().enable(*this);
}

void Rigidbody::onDisable() {
    engine().physics().disable(*this);
}

btRigidBody* Rigidbody::bulletBody() const {
    return bullet_ ? bullet_->body.get() : nullptr;
}

Vector3 Rigidbody::massCentre() const {
    return bulletBody() != nullptr ? bullet_->centre : Vector3{};
}

Vector3 Rigidbody::velocity() const {
    const btRigidBody* b = bulletBody();
    return b != nullptr ? detail::fromBullet(b->getLinearVelocity()) : Vector3{};
}

void Rigidbody::setVelocity(Vector3 v) {
    if (btRigidBody* b = bulletBody()) {
        b->setLinearVelocity(detail::toBullet(v));
        b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    const btRigidBody* b = bulletBody();
    return b != nullptr ? detail::fromBullet(b->getAngularVelocity()) : Vector3{};
}

void Rigidbody::setAngularVelocity(Vector3 v) {
    if (btRigidBody* b = bulletBody()) {
        b->setAngularVelocity(detail::toBullet(v));
        b->activate(true);
    }
}

void Rigidbody::addImpulse(Vector3 impulse) {
    if (btRigidBody* b = bulletBody()) {
        b->applyCentralImpulse(detail::toBullet(impulse));
        b->activate(true);
    }
}

void Rigidbody::addImpulseAt(Vector3 impulse, Vector3 worldPoint) {
    if (btRigidBody* b = bulletBody()) {
        // Bullet wants the point relative to the centre of mass, in world axes: centre (1, 0, 0)
        // and point (1, 2, 0) give (0, 2, 0).
        b->applyImpulse(detail::toBullet(impulse),
                        detail::toBullet(worldPoint) - b->getCenterOfMassPosition());
        b->activate(true);
    }
}

void Rigidbody::addForce(Vector3 force) {
    if (btRigidBody* b = bulletBody()) {
        b->applyCentralForce(detail::toBullet(force));
        b->activate(true);
    }
}

bool Rigidbody::isSleeping() const {
    const btRigidBody* b = bulletBody();
    return b != nullptr && !b->isActive();
}

void Rigidbody::sleep() {
    if (btRigidBody* b = bulletBody(); b != nullptr && !isKinematic) {
        // Cleared because waking does not reset velocities: the body would move off again with its
        // old ones.
        b->setLinearVelocity({0, 0, 0});
        b->setAngularVelocity({0, 0, 0});
        b->setActivationState(ISLAND_SLEEPING);
        engine().physics().dynamics().updateBounds(*b);
    }
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = bulletBody()) {
        b->activate(true);
    }
}

} // namespace engine
