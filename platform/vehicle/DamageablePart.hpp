#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/Event.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Ref.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace vehicle {

/// A part of a vehicle that takes damage and dies: an engine, a wheel, a door. Health is in
/// health units; the part is alive while its health is above zero and dies once, when damage
/// or `kill` takes it to zero. A dead part stays dead: further damage and kills change nothing.
///
/// Listeners are told in this order, inside the call that did the damage: the health-change
/// listeners first, before the health takes its new value (so `health()` still gives the old
/// one); then, on death, with the health at zero, the death listeners; then the part's own
/// death behaviour. Damage dealt from inside a health-change listener is ignored: the part is
/// in the middle of taking a loss whose new health it has not set yet.
class DamageablePart : public engine::Component {
public:
    std::string_view typeName() const override { return "DamageablePart"; }

    // Configured.
    /// The health of an undamaged part, in health units.
    float maxHealth = 100;
    /// The health at creation; empty starts the part at `maxHealth`. Zero or less starts it
    /// dead (without telling the death listeners).
    std::optional<float> startHealth;
    /// Death behaviour: these objects are deactivated at death, in list order, and then the
    /// objects of `activateOnDeath` are activated. An absent entry is skipped; each list's first
    /// absent entry is logged, once for the part's life.
    std::vector<engine::Ref<engine::GameObject>> deactivateOnDeath;
    std::vector<engine::Ref<engine::GameObject>> activateOnDeath;
    /// Crash damage: a contact of the car's body (the Rigidbody on this object or the nearest
    /// one above it) whose impulse, in N·s, is at least this is a crash, and takes
    /// impulse x `damagePerImpulse` health units. Zero or less: contacts do no damage. Read
    /// when the part is enabled.
    float crashImpulse = 0;
    /// Health units per N·s of a crash's impulse.
    float damagePerImpulse = 0;

    /// Current health, in health units.
    float health() const { return health_; }
    /// health / maxHealth clamped to 0..1; 0 when maxHealth is zero or less.
    float healthFraction() const {
        return maxHealth <= 0 ? 0.0f : std::clamp(health_ / maxHealth, 0.0f, 1.0f);
    }
    bool isDead() const { return health_ <= 0; }

    /// Told each change of health, in health units: negative for a loss.
    engine::Event<float>& onHealthChanged() { return healthChanged_; }
    /// Told once, when the part dies.
    engine::Event<>& onDeath() { return death_; }

    /// Takes `amount` health units off a living part, not below zero; the part dies when its
    /// health reaches zero. An amount of zero or less, or a dead part, changes nothing.
    void applyDamage(float amount);
    /// Takes a living part to zero health at once: the change listeners are told the loss (the
    /// negative of the health it had), then it dies. A dead part changes nothing.
    void kill();

protected:
    void onCreation() override;
    void onEnable() override;
    void onDisable() override;

private:
    void lose(float loss);
    void switchObjectsAtDeath();

    float health_ = 100;
    bool telling_ = false; // health-change listeners are being told
    engine::Event<float> healthChanged_;
    engine::Event<> death_;
    engine::Connection contacts_; // while enabled, when crash damage is on
};

} // namespace vehicle
