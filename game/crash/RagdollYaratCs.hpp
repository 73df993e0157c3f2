#pragma once

#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/LayerMask.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Routine.hpp"

#include <string_view>
#include <vector>

namespace game {

/// The crash reaction of a car, on the car template (player cars and AI cars).
///
/// On creation it switches the crash effects off; on its first frame it hides the airbag. The
/// first collider entering the car's trigger volume from a layer of `tetiklemeKatmanlari` or
/// `tetiklemeKatmanlari2` sets off the crash, once for the car's life: the driver is swapped
/// for the ragdoll, the airbag pops out at full size and deflates to zero scale (when
/// `airbagAcma`), an AI car's engine part is killed, the explosion and burning sounds start
/// and the effects play. On a car that is not an AI car the effects and the burning sound go
/// off again 10 s of scaled game time later (`VFXveSesiKapat`); on an AI car they stay on.
///
/// The template must set every reference (the content check refuses one without them), except
/// `motorKapat`, which only an AI car needs. One absent at run time is reported once for the
/// component's life, as an error naming the field, and each step that needs it is skipped.
///
/// Effect particle systems may play on awake, as the car templates' do: the stop at creation
/// reaches them before their first enable, which then starts nothing.
class RagdollYaratCs : public engine::Component {
public:
    std::string_view typeName() const override { return "RagdollYaratCs"; }

    // Configured.
    /// The ragdoll character inside the car; switched on by the crash.
    engine::Ref<engine::GameObject> prefab;
    /// The animated driver; switched off by the crash.
    engine::Ref<engine::GameObject> surucuparca1;
    /// A second driver object; switched on by the crash.
    engine::Ref<engine::GameObject> surucuparca2;
    /// The airbag, carrying an elastic::ElasticScale. Hidden at the first frame.
    engine::Ref<engine::GameObject> airbag;
    /// Layers whose colliders set the crash off; tested first.
    engine::LayerMask tetiklemeKatmanlari;
    /// More layers whose colliders set the crash off.
    engine::LayerMask tetiklemeKatmanlari2;
    /// The object with the car's engine part (vehicle::DamageablePart); used when `isAI`, so
    /// optional in the data: a player car's template may leave it out.
    engine::Ref<engine::GameObject> motorKapat;
    /// The crash effects, in order: an object carrying a particle system itself is played and
    /// stopped, any other object is switched on and off. May be empty; no entry may be none.
    std::vector<engine::Ref<engine::GameObject>> vfxListesi;
    /// The explosion sound; plays to the end of its clip.
    engine::Ref<engine::AudioSource> patlamaSes;
    /// The burning sound; stopped with the effects.
    engine::Ref<engine::AudioSource> yanmaSes;
    /// An AI car: the crash kills the engine part, logs "isAI değeri: True" and leaves the
    /// effects on.
    bool isAI = false;
    /// Whether the crash opens the airbag.
    bool airbagAcma = true;

    /// Whether the crash has happened; never cleared.
    bool hasTriggered() const { return hasTriggered_; }

protected:
    void onCreation() override;
    void onFirstFrame() override;
    void triggerEnter(engine::Collider& other) override;

private:
    /// Waits 10 s of scaled game time, then switches the effects off and stops the burning
    /// sound if it still exists.
    engine::Routine VFXveSesiKapat();

    void openAirbag();
    void killEngine();
    /// Plays or stops each effect with a particle system, switches the others.
    void switchEffects(bool on);
    void switchObject(const engine::Ref<engine::GameObject>& object, std::string_view field,
                      bool active);

    bool hasTriggered_ = false;
};

} // namespace game
