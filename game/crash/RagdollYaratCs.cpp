/*
 * Runs a car's crash as a one-time sequence. `triggerEnter` filters the contact by layer, latches
 * `hasTriggered_`, then swaps the objects, opens the airbag, kills an AI car's engine and starts
 * the sounds and effects. `switchEffects` drives the same list at creation, at the crash and in
 * the delayed shutdown, which `triggerEnter` starts as a routine for cars that are not AI.
 */
#include "game/crash/RagdollYaratCs.hpp"

#include "platform/elastic/ElasticScale.hpp"
#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/ParticleSystem.hpp"
#include "platform/vehicle/DamageablePart.hpp"

#include <string>

namespace game {

namespace {
constexpr double kEffectSeconds = 10;
} // namespace

void RagdollYaratCs::onCreation() {
    switchEffects(false);
}

void RagdollYaratCs::onFirstFrame() {
    switchObject(airbag, "airbag", false);
}

void RagdollYaratCs::triggerEnter(engine::Collider& other) {
    if (hasTriggered_) {
        return;
    }
    const int layer = other.layer();
    if (!tetiklemeKatmanlari.contains(layer) && !tetiklemeKatmanlari2.contains(layer)) {
        return; // still armed for a later contact
    }
    // Latched before the steps below and whatever their outcome: a missing reference skips its own
    // step, and a later contact neither retries it nor replays the sounds.
    hasTriggered_ = true;

    switchObject(surucuparca1, "surucuparca1", false);
    switchObject(surucuparca2, "surucuparca2", true);
    switchObject(prefab, "prefab", true);
    if (airbagAcma) {
        openAirbag();
    }
    if (isAI) {
        killEngine();
        engine().log().info("isAI değeri: " + std::string(engine::boolText(isAI)));
    }
    if (require(patlamaSes, "patlamaSes")) {
        patlamaSes->play();
    }
    if (require(yanmaSes, "yanmaSes")) {
        yanmaSes->play();
    }
    switchEffects(true);
    // With no routine started for an AI car, nothing here switches its effects or burning sound
    // off again.
    if (!isAI) {
        startRoutine(VFXveSesiKapat());
    }
}

engine::Routine RagdollYaratCs::VFXveSesiKapat() {
    co_await engine::waitSeconds(kEffectSeconds);
    switchEffects(false);
    // A plain test instead of `require`, so a sound that went away during the wait is passed over
    // without a report.
    if (yanmaSes) {
        yanmaSes->stop();
    }
}

void RagdollYaratCs::openAirbag() {
    if (!require(airbag, "airbag")) {
        return;
    }
    // Shown before the scale component is looked up, so an airbag without one still appears, at
    // the size it already has.
    airbag->setActive(true);
    auto* scale = airbag->getComponent<elastic::ElasticScale>();
    if (scale == nullptr) {
        reportMissing("ElasticScale on airbag");
        return;
    }
    // Grow without restart keeps the full size; the shrink right after decides the direction.
    scale->grow(false);
    scale->shrink();
}

void RagdollYaratCs::killEngine() {
    if (!require(motorKapat, "motorKapat")) {
        return;
    }
    auto* part = motorKapat->getComponent<vehicle::DamageablePart>();
    if (part == nullptr) {
        reportMissing("DamageablePart on motorKapat");
        return;
    }
    part->kill();
}

void RagdollYaratCs::switchEffects(bool on) {
    for (std::size_t i = 0; i < vfxListesi.size(); ++i) {
        const auto& effect = vfxListesi[i];
        // An absent entry is reported with its index and skipped, so the effects after it still
        // switch.
        if (!effect) {
            reportMissing("vfxListesi[" + std::to_string(i) + "]");
            continue;
        }
        // Only a system on the effect object itself counts, not one on a child.
        if (auto* system = effect->getComponent<engine::ParticleSystem>()) {
            if (on) {
                system->play();
            } else {
                system->stop();
            }
        } else {
            effect->setActive(on);
        }
    }
}

void RagdollYaratCs::switchObject(const engine::Ref<engine::GameObject>& object,
                                  std::string_view field, bool active) {
    if (require(object, field)) {
        object->setActive(active);
    }
}

} // namespace game
