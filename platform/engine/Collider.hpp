#pragma once

#include "platform/engine/physics/CollisionWorld.hpp"
#include "platform/engine/Component.hpp"

namespace engine {

/// A collision shape on an object: a box or a sphere around `centre`, in the object's local
/// space and scaled with it. A trigger collider is a volume: the components of its object get
/// trigger enter / stay / exit for the other colliders on its contact layers that overlap its
/// exact shape. Changes to its fields take effect at the next physics step.
class Collider : public Component {
public:
    enum class Shape { Box, Sphere };

    std::string_view typeName() const override { return "Collider"; }

    Shape shape = Shape::Box;
    Vector3 centre{};
    Vector3 size{1, 1, 1}; ///< full extents of a box
    float radius = 0.5f;   ///< of a sphere
    bool isTrigger = false;
    /// A trigger's: the layers whose colliders it reports. Naming only the layers its object's
    /// components react to spares the physics the pairs of the others.
    LayerMask contactLayers = LayerMask::every();

    /// The object the collider sits on; its layer and tag are the collider's.
    GameObject& object() const { return gameObject(); }
    int layer() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    ColliderShape collisionShape() const;

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    struct Applied {
        Shape shape;
        Vector3 centre, size;
        float radius;
        bool isTrigger;
        LayerMask contactLayers;
        int layer;
        bool operator==(const Applied&) const = default;
    };
    Applied current() const {
        return {shape, centre, size, radius, isTrigger, contactLayers, layer()};
    }
    ColliderId id_{};
    Applied applied_{};
};

} // namespace engine
