#include "platform/scenedata/TriggerBinding.hpp"

#include "platform/scenedata/Registry.hpp"

namespace scenedata {

void TriggerBinding::describeFields(ComponentBuilder<TriggerBinding>& builder) {
    builder.field("onEnter", &TriggerBinding::onEnter).field("onExit", &TriggerBinding::onExit);
}

void TriggerBinding::triggerEnter(engine::Collider& /*other*/) {
    for (const Binding& b : onEnter) {
        b.invoke(*this, "onEnter", std::nullopt);
    }
}

void TriggerBinding::triggerExit(engine::Collider& /*other*/) {
    for (const Binding& b : onExit) {
        b.invoke(*this, "onExit", std::nullopt);
    }
}

} // namespace scenedata
