#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Ref.hpp"

#include <string_view>

namespace game {

/// The driver swap of an AI car, on AI car templates: every collider entering the car's
/// trigger volume whose object is not tagged exactly "AI" (case-sensitive) switches the
/// animated driver off and the second driver and the ragdoll on. It repeats at each such
/// contact and keeps no state, so AI cars touching each other keep their drivers.
///
/// The template must set all three references (the content check refuses one without them).
/// One absent at run time is reported once for the component's life, as an error naming the
/// field, and that switch is skipped.
class RagdollAIYaratCS : public engine::Component {
public:
    std::string_view typeName() const override { return "RagdollAIYaratCS"; }

    // Configured.
    /// The ragdoll character inside the car; switched on by the swap.
    engine::Ref<engine::GameObject> prefab;
    /// The animated driver; switched off by the swap.
    engine::Ref<engine::GameObject> surucuparca1;
    /// A second driver object; switched on by the swap.
    engine::Ref<engine::GameObject> surucuparca2;

protected:
    void triggerEnter(engine::Collider& other) override;
};

} // namespace game
