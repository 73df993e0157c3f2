#pragma once

#include "platform/engine/Component.hpp"
#include "platform/scenedata/Binding.hpp"

#include <vector>

namespace scenedata {

template <class T> class ComponentBuilder;

/// Binds trigger contacts in scene data: placed on an object with a trigger volume, it runs
/// `onEnter` when a collider enters the volume and `onExit` when one leaves it (or is
/// deactivated or destroyed inside it), once per collider, after the physics step. Filters on
/// the other collider (its layer, its tag) belong here, as fields, once colliders can be
/// asked for them.
class TriggerBinding : public engine::Component {
public:
    std::string_view typeName() const override { return "TriggerBinding"; }

    std::vector<Binding> onEnter;
    std::vector<Binding> onExit;

    static void describeFields(ComponentBuilder<TriggerBinding>& builder);

protected:
    void triggerEnter(engine::Collider& other) override;
    void triggerExit(engine::Collider& other) override;
};

} // namespace scenedata
