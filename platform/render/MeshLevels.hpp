#pragma once

#include "platform/engine/Mesh.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace render {

/// How many levels of detail a mesh has: 0 is the mesh itself, each next one coarser.
constexpr int kDetailLevels = 3;

/// `mesh` with its vertices merged on a grid of `cells` cells along each side of its bounds:
/// the vertices of one cell become one, at their mean place with their mean normal (with
/// `keepEdges`, only those that face about the same way, so that a sharp edge stays sharp), and
/// the triangles that lost a corner or turned over are dropped. Open seams do not appear: every
/// kept triangle joins the merged vertices of its own corners.
engine::Mesh coarsened(const engine::Mesh& mesh, int cells, bool keepEdges);

/// The level of detail for something whose bounding sphere has that radius on the picture, in
/// pixels: full detail from kFullDetailPixels up, the coarsest below kCoarsestPixels.
int detailLevelFor(float radiusPixels);
constexpr float kFullDetailPixels = 56;
constexpr float kCoarsestPixels = 18;

/// The levels of detail of the meshes a renderer draws, with their bounding spheres: made at the
/// first ask, again when a mesh's version changes (a dented body's coarse levels follow its
/// dents), and forgotten when a frame did not ask for them. The built-in shapes' coarse levels
/// are the shapes made with fewer segments; a model's are `coarsened`.
class MeshLevels {
public:
    struct Levels {
        /// Each level's mesh; a level that would save little is the finer one again.
        std::array<const engine::Mesh*, kDetailLevels> meshes{};
        /// The bounding sphere in the mesh's space.
        engine::Vector3 centre{};
        float radius = 0;
    };

    /// The levels of `mesh` as it is at `version`.
    const Levels& of(const engine::Mesh& mesh, std::uint64_t version);
    /// Forgets the meshes not asked for since the last call.
    void collect();

private:
    struct Entry {
        Levels levels;
        std::array<std::unique_ptr<engine::Mesh>, kDetailLevels> own;
        std::uint64_t version = 0;
        bool used = true;
    };
    static void make(Entry& entry, const engine::Mesh& mesh);

    std::unordered_map<const engine::Mesh*, Entry> entries_;
};

} // namespace render
