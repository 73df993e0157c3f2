#pragma once

#include "platform/engine/Math.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A triangle mesh in its own local space (metres, +Y up, +Z forward): what a MeshRenderer
/// draws and what a damage model may move. Triangles are three indices each into the vertex
/// lists, wound counter-clockwise seen from outside. Plain data: headless, the engine keeps it
/// and hashes it like any other state; a renderer reads it.
struct Mesh {
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals; ///< unit length, one per position
    std::vector<std::uint32_t> indices;

    /// Whether every index names a vertex, the triangles are whole and there is one normal a
    /// vertex.
    bool valid() const;
    std::size_t triangleCount() const { return indices.size() / 3; }
    /// Sets every normal to the area-weighted mean of its triangles' normals (after the
    /// positions moved); a vertex of no triangle keeps its normal.
    void recomputeNormals();
    /// The corners of the box around all positions; both zero for a mesh without vertices.
    Vector3 boundsMin() const;
    Vector3 boundsMax() const;
};

} // namespace engine
