#include "platform/scenedata/TriggerBinding.hpp"

#include "platform/engine/Collider.hpp"
#include "platform/scenedata/ComponentBuilder.hpp"

namespace scenedata {

void TriggerBinding::describeFields(ComponentBuilder<TriggerBinding>& builder) {
    builder.field("otherTag", &TriggerBinding::otherTag)
        .field("layers", &TriggerBinding::layers)
        .field("onEnter", &TriggerBinding::onEnter)
        .field("onExit", &TriggerBinding::onExit);
}

bool TriggerBinding::counts(const engine::Collider& other) const {
    if (!otherTag.empty() && !other.compareTag(otherTag)) {
        return false;
    }
    return layers.bits == 0 || layers.contains(other.layer());
}

void TriggerBinding::triggerEnter(engine::Collider& other) {
    if (!counts(other)) {
        return;
    }
    for (const Binding& b : onEnter) {
        b.invoke(*this, "onEnter", std::nullopt);
    }
}

void TriggerBinding::triggerExit(engine::Collider& other) {
    if (!counts(other)) {
        return;
    }
    for (const Binding& b : onExit) {
        b.invoke(*this, "onExit", std::nullopt);
    }
}

} // namespace scenedata
