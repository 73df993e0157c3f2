#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/LayerMask.hpp"
#include "platform/scenedata/Binding.hpp"

#include <vector>

namespace scenedata {

template <class T> class ComponentBuilder;

/// Binds trigger contacts in scene data: placed on an object with a trigger volume, it runs
/// `onEnter` when a collider enters the volume and `onExit` when one leaves it (or is
/// deactivated or destroyed inside it), once per collider, after the physics step. With
/// `otherTag` set, only colliders whose object carries exactly that tag count; with `layers`
/// set, only those on one of its layers.
class TriggerBinding : public engine::Component {
public:
    std::string_view typeName() const override { return "TriggerBinding"; }

    std::string otherTag;
    engine::LayerMask layers;
    std::vector<Binding> onEnter;
    std::vector<Binding> onExit;

    static void describeFields(ComponentBuilder<TriggerBinding>& builder);

protected:
    void triggerEnter(engine::Collider& other) override;
    void triggerExit(engine::Collider& other) override;

private:
    bool counts(const engine::Collider& other) const;
};

} // namespace scenedata
