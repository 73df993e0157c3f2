/*
 * Runs lists of bindings when colliders enter or leave a trigger volume. Both callbacks pass the
 * collider through the same filter, `counts`, and then invoke their list in order with this
 * component as the source.
 */
#include "platform/scenedata/TriggerBinding.hpp"

#include "platform/engine/Collider.hpp"
#include "platform/scenedata/ComponentBuilder.hpp"

namespace scenedata {

void TriggerBinding::describeFields(ComponentBuilder<TriggerBinding>& builder) {
    builder.field("otherTag", &TriggerBinding::otherTag)
        .means("only colliders whose object has this tag count; empty for any")
        .field("layers", &TriggerBinding::layers)
        .means("only colliders on these layers count; empty for any")
        .field("onEnter", &TriggerBinding::onEnter)
        .means("what a collider entering the volume does")
        .field("onExit", &TriggerBinding::onExit)
        .means("what a collider leaving the volume (or switched off inside it) does");
}

// Both conditions must hold. An empty tag and a mask with no bits each switch their own test off,
// so a binding with neither set accepts every collider.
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
