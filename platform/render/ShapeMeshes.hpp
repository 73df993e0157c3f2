#pragma once

#include "platform/engine/MeshRenderer.hpp"

#include <array>

namespace render {

/// The geometry of every engine::MeshShape, of unit size around the origin, in one vertex
/// array: position at attribute 0, normal at attribute 1. Needs a current OpenGL context for
/// its whole life.
class ShapeMeshes {
public:
    ShapeMeshes();
    ~ShapeMeshes();
    ShapeMeshes(const ShapeMeshes&) = delete;
    ShapeMeshes& operator=(const ShapeMeshes&) = delete;

    /// The vertex array; its attributes from 2 on are free for per-instance data.
    unsigned vertexArray() const { return vao_; }
    /// Draws `instances` copies of `shape` with the vertex array bound.
    void draw(engine::MeshShape shape, int instances) const;
    /// Whether `shape` is closed, with its triangles clockwise on screen seen from outside:
    /// an opaque one may be drawn with its back faces culled (a plane is seen from both sides).
    static bool closed(engine::MeshShape shape) { return shape != engine::MeshShape::Plane; }

private:
    struct Range {
        int firstIndex = 0;
        int indexCount = 0;
    };
    unsigned vao_ = 0, vertices_ = 0, indices_ = 0;
    std::array<Range, 5> ranges_{};
};

} // namespace render
