#pragma once

#include "platform/engine/Mesh.hpp"
#include "platform/engine/MeshRenderer.hpp"

#include <cstddef>

namespace render {

/// The geometry of every engine::MeshShape, of unit size around the origin, as meshes made once
/// and never changed. Closed shapes are wound as every mesh is (cross(b - a, c - a) outward).
class ShapeMeshes {
public:
    static const engine::Mesh& of(engine::MeshShape shape);
    /// Whether `shape` is closed: an opaque one may be drawn with its back faces culled (a
    /// plane is seen from both sides).
    static bool closed(engine::MeshShape shape) { return shape != engine::MeshShape::Plane; }

private:
    static constexpr std::size_t kShapeCount = 5;
};

} // namespace render
