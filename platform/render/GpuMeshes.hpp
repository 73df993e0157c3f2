#pragma once

#include "platform/engine/Mesh.hpp"

#include <cstdint>
#include <unordered_map>

namespace render {

/// Meshes on the GPU, each in a vertex array of its own: the position at attribute 0, the
/// normal at 1, and at 2 to 5 the columns of an instance's model matrix, read from the instance
/// buffer given at construction. Needs the OpenGL context current for its whole life.
class GpuMeshes {
public:
    explicit GpuMeshes(unsigned instanceBuffer) : instanceBuffer_(instanceBuffer) {}
    ~GpuMeshes();
    GpuMeshes(const GpuMeshes&) = delete;
    GpuMeshes& operator=(const GpuMeshes&) = delete;

    /// Binds the vertex array of `mesh` and returns its index count (32-bit indices). The mesh
    /// is uploaded at its first bind, and again when `version` differs from the one uploaded
    /// (a mesh that a component changes in place).
    int bind(const engine::Mesh& mesh, std::uint64_t version);
    /// Counts `mesh` as bound, for `collect`, without binding it: a mesh of the scene that this
    /// frame did not draw (all its objects out of sight) stays on the GPU.
    void keep(const engine::Mesh& mesh);
    /// Frees the meshes neither bound nor kept since the last call; called once a frame, so that a
    /// mesh of a destroyed object does not stay on the GPU.
    void collect();

private:
    struct Entry {
        unsigned vertexArray = 0, vertices = 0, indices = 0;
        int indexCount = 0;
        std::uint64_t version = 0;
        bool used = true;
    };
    void upload(Entry& entry, const engine::Mesh& mesh) const;
    static void release(Entry& entry);

    unsigned instanceBuffer_;
    std::unordered_map<const engine::Mesh*, Entry> entries_;
};

} // namespace render
