#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Ref.hpp"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

namespace detail {
struct RagdollParts;
}

/// A seated figure of 11 capsules (pelvis, chest, head, upper arms, forearms, thighs, shins)
/// joined by cone-twist joints, built in the dynamics world each time its object is switched
/// on (a car's crash switches its ragdoll on). Its object's origin is the pelvis, the figure
/// faces the object's +Z. It starts with the velocity that the nearest body up its tree (its
/// car) had before the last physics step, does not collide with itself or with that body, and
/// is put to sleep `sleepAfter` seconds of scaled game time later (a ragdoll never comes to
/// rest on its own). Every frame its object takes the chest's pose, the object's child "Head"
/// the head's, and limb objects it makes (children named "Limb1".."Limb8", drawn as cylinders
/// in the material of its object's MeshRenderer) the limbs'. Switched off, the figure leaves
/// the world.
class Ragdoll : public Component {
public:
    Ragdoll();
    ~Ragdoll() override;
    std::string_view typeName() const override { return "Ragdoll"; }

    // Configured.
    /// The whole figure's mass, in kg.
    float mass = 70;
    /// In seconds of scaled game time after it is switched on.
    float sleepAfter = 4;

    /// True while the figure is in the world.
    bool inWorld() const { return parts_ != nullptr; }
    /// True once the figure has been put to sleep, or all its parts fell asleep.
    bool isSleeping() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void everyFrame() override;

private:
    void makeLimbObjects();
    void writePoses();

    std::unique_ptr<detail::RagdollParts> parts_;
    std::vector<Ref<GameObject>> limbs_; // the 8 limbs' objects, in part order after the head
    Ref<GameObject> head_;
    float awakeFor_ = 0;
};

} // namespace engine
