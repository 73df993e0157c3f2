#pragma once

#include "platform/engine/Mesh.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/render/MeshLevels.hpp"

#include <array>
#include <cstddef>

namespace render {

/// The geometry of every engine::MeshShape, of unit size around the origin, as meshes made once
/// and never changed. Closed shapes are wound as every mesh is (cross(b - a, c - a) outward).
class ShapeMeshes {
public:
    /// The shape at a level of detail (0 the finest, up to kDetailLevels - 1): round shapes have
    /// fewer segments at the coarser levels, a box and a plane are the same at every level.
    static const engine::Mesh& of(engine::MeshShape shape, int level = 0);
    /// When `mesh` is a shape's finest mesh (from `of`), that shape at `level`; else null.
    static const engine::Mesh* level(const engine::Mesh& mesh, int level);
    /// Whether `shape` is closed: an opaque one may be drawn with its back faces culled (a
    /// plane is seen from both sides).
    static bool closed(engine::MeshShape shape) { return shape != engine::MeshShape::Plane; }

private:
    static constexpr std::size_t kShapeCount = 5;
    using Table = std::array<std::array<engine::Mesh, kShapeCount>, kDetailLevels>;
    static const Table& all();
};

} // namespace render
