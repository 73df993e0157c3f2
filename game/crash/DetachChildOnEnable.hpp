#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Ref.hpp"

#include <string_view>

namespace game {

/// Releases `childObject` into the root of its scene each time this component's object
/// becomes active, including right after creation (so a template instance that starts active
/// has its child released before `instantiate` returns). The child keeps its world position,
/// rotation and scale and no longer follows its former parent, whichever object that was.
/// Nothing is released, and nothing is logged, while `childObject` or `parentObject` is not set
/// (or destroyed): leaving `parentObject` unset is the way to keep the child in place.
class DetachChildOnEnable : public engine::Component {
public:
    std::string_view typeName() const override { return "DetachChildOnEnable"; }

    // Configured.
    /// Only gates the release: set, the child is released; the child is not compared with it.
    engine::Ref<engine::GameObject> parentObject;
    /// The object that is released; unset, nothing is.
    engine::Ref<engine::GameObject> childObject;

protected:
    void onEnable() override;

private:
    /// Makes `childObject` a root object, keeping its world pose and scale.
    void DetachChildFromParent();
};

} // namespace game
