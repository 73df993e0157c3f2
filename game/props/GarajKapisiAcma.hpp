#pragma once

#include "platform/engine/Animator.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Ref.hpp"

#include <string_view>

namespace game {

/// The garage door: sits on the object with the trigger volume and drives the door's animator
/// from it. Every physics step, for each collider inside the volume (whatever its tag, layer
/// or object), it logs the info line "sex" and sets the animator's bool "yavak" to true; when
/// a collider leaves it logs "sex" and sets "yavak" to false. So with two colliders inside and
/// one leaving, "yavak" is false for that step and true again at the other's next stay. The
/// door's states and their transitions on "yavak" are the animator's data.
class GarajKapisiAcma : public engine::Component {
public:
    std::string_view typeName() const override { return "GarajKapisiAcma"; }

    // Configured.

    /// The door's animator. Required: when it is absent at run time the "sex" lines are still
    /// written, "yavak" is not set, and one error line is written the first time.
    engine::Ref<engine::Animator> sex;

protected:
    void triggerStay(engine::Collider& other) override;
    void triggerExit(engine::Collider& other) override;

private:
    void setDoor(bool open);
};

} // namespace game
