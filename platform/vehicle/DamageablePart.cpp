/*
 * Keeps a part's health and carries out its death. Crash contacts go through applyDamage, which
 * like kill ends in lose: it tells the change, stores the new health and, at zero, raises the
 * death and switches the objects.
 */
#include "platform/vehicle/DamageablePart.hpp"

#include "platform/engine/physics/Rigidbody.hpp"
#include "platform/vehicle/CarBody.hpp"

#include <algorithm>

namespace vehicle {

void DamageablePart::onCreation() {
    health_ = startHealth.value_or(maxHealth);
}

void DamageablePart::onEnable() {
    if (crashImpulse <= 0) {
        return;
    }
    if (auto* body = carBodyOf(gameObject())) {
        contacts_ = body->onContact().connect([this](const engine::Contact& contact) {
            if (contact.impulse >= crashImpulse) {
                applyDamage(contact.impulse * damagePerImpulse);
            }
        });
    }
}

void DamageablePart::onDisable() {
    contacts_.disconnect();
}

void DamageablePart::applyDamage(float amount) {
    if (isDead() || amount <= 0 || telling_) {
        return;
    }
    // Capped, so listeners hear only what is really lost: 30 off a health of 20 is told as -20.
    lose(std::min(amount, health_));
}

void DamageablePart::kill() {
    if (isDead() || telling_) {
        return;
    }
    lose(health_);
}

void DamageablePart::lose(float loss) {
    // Shuts out applyDamage and kill meanwhile; a nested loss could kill the part, and this call
    // would then raise the death again.
    telling_ = true;
    healthChanged_.raise(-loss);
    telling_ = false;
    // Exactly zero when all of it is lost, whatever the rounding of the subtraction.
    health_ = loss >= health_ ? 0 : health_ - loss;
    if (health_ > 0) {
        return;
    }
    death_.raise();
    switchObjectsAtDeath();
}

void DamageablePart::switchObjectsAtDeath() {
    for (const auto& object : deactivateOnDeath) {
        if (require(object, "deactivateOnDeath")) {
            object->setActive(false);
        }
    }
    for (const auto& object : activateOnDeath) {
        if (require(object, "activateOnDeath")) {
            object->setActive(true);
        }
    }
}

} // namespace vehicle
