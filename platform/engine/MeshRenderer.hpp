#pragma once

#include "platform/engine/Assets.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Mesh.hpp"

#include <cstdint>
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

/// Draws its object as one shape, or one mesh, with a material. The shape is `size` in the
/// object's local units around `centre`; a mesh is its own size times `size`, moved by
/// `centre`; the object's world transform (its scale included) places either. Objects that
/// share one material all show its colour, and a change of that colour shows on all of them.
/// Headless, nothing is drawn: it only holds what a renderer needs.
///
/// A mesh is a shared asset until something changes it: `editMesh` gives this renderer its own
/// copy, which is engine state like a position (a dent stays in the scene's state).
class MeshRenderer : public Component {
public:
    std::string_view typeName() const override { return "MeshRenderer"; }

    std::shared_ptr<Material> material;
    MeshShape shape = MeshShape::Box;
    /// Full extents along the object's local axes.
    Vector3 size{1, 1, 1};
    /// The shape's centre in the object's local space.
    Vector3 centre{};
    /// The mesh asset to draw instead of `shape`; none draws the shape.
    std::shared_ptr<const Mesh> mesh;

    /// What is drawn: this renderer's own copy once `editMesh` made one, else `mesh` (null when
    /// neither).
    const Mesh* drawnMesh() const { return hasOwnMesh() ? ownMesh_.get() : mesh.get(); }
    /// This renderer's own copy of its mesh (made from `mesh` at the first call), to change in
    /// place now; each call counts as a change, so call it once per change. Null without a mesh.
    /// The pointer is valid until `mesh` is set again or the component is destroyed.
    Mesh* editMesh();
    /// Whether `editMesh` made a copy of its own.
    bool hasOwnMesh() const { return ownMesh_ != nullptr && copiedFrom_ == mesh; }
    /// Goes up at each `editMesh`: a renderer that keeps the mesh on the GPU uploads it again
    /// when this differs from what it uploaded.
    std::uint64_t meshVersion() const { return meshVersion_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderables;
    std::unique_ptr<Mesh> ownMesh_;
    std::shared_ptr<const Mesh> copiedFrom_; // kept, so that no other mesh takes its address
    std::uint64_t meshVersion_ = 0;
    int renderSlot_ = -1; // place in the engine's Renderables while listed
};

} // namespace engine
