#pragma once

#include "platform/engine/Assets.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

#include <memory>
#include <optional>
#include <string_view>

namespace engine {

/// The shapes a MeshRenderer can draw, each of unit size around its centre: a box; a cylinder
/// and a sphere standing on +Y; a plane facing +Y (flat, no thickness); a wheel, a cylinder
/// whose axle is +X.
enum class MeshShape { Box, Cylinder, Sphere, Plane, Wheel };

/// "box", "cylinder", "sphere", "plane", "wheel"; nothing for another name.
std::optional<MeshShape> parseMeshShape(std::string_view name);
std::string_view meshShapeName(MeshShape shape);

/// Draws its object as one shape with a material. The shape is `size` in the object's local
/// units around `centre`, so the object's world transform (its scale included) places it.
/// Objects that share one material all show its colour, and a change of that colour shows on
/// all of them. Headless, nothing is drawn: it only holds what a renderer needs.
class MeshRenderer : public Component {
public:
    std::string_view typeName() const override { return "MeshRenderer"; }

    std::shared_ptr<Material> material;
    MeshShape shape = MeshShape::Box;
    /// Full extents along the object's local axes.
    Vector3 size{1, 1, 1};
    /// The shape's centre in the object's local space.
    Vector3 centre{};
};

} // namespace engine
