/*
 * Makes coarser versions of meshes and caches them by the mesh's address. An entry is rebuilt when
 * the version asked for differs: first the bounding sphere, then each coarser level, taken from
 * ShapeMeshes if it offers one, else from coarsened, else the finer level again. Level 0 points at
 * the caller's own mesh, so that mesh must stay alive while the levels are used. collect drops
 * entries not asked for since its last call, together with the coarse meshes they own.
 */
#include "platform/render/MeshLevels.hpp"

#include "platform/render/ShapeMeshes.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace render {

namespace {

/// Cells along each side of a model's bounds at each coarser level; the coarsest merges the
/// vertices of a cell whichever way they face.
constexpr std::array<int, kDetailLevels> kCells{0, 12, 4};
constexpr std::array<bool, kDetailLevels> kKeepEdges{true, true, false};
/// A coarser level is kept only when it has at most this share of the finer one's triangles.
constexpr float kWorthKeeping = 0.75f;

/// Which of the six axis directions a normal is closest to.
unsigned facing(engine::Vector3 n) {
    // Ties go to x, then y, and a zero normal counts as +x, so every vertex gets one fixed answer.
    const float ax = std::abs(n.x), ay = std::abs(n.y), az = std::abs(n.z);
    if (ax >= ay && ax >= az) {
        return n.x >= 0 ? 0 : 1;
    }
    if (ay >= az) {
        return n.y >= 0 ? 2 : 3;
    }
    return n.z >= 0 ? 4 : 5;
}

} // namespace

engine::Mesh coarsened(const engine::Mesh& mesh, int cells, bool keepEdges) {
    engine::Mesh out;
    out.name = mesh.name;
    const engine::Vector3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    const auto cell = [cells](float v, float low, float high) {
        const float span = high - low;
        // A flat mesh has no extent along this axis; one cell avoids dividing by zero.
        if (span <= 0) {
            return 0u;
        }
        // A vertex on the high bound gives exactly `cells`, one too many, and the clamp puts it in
        // the last cell.
        const int c = static_cast<int>((v - low) / span * static_cast<float>(cells));
        return static_cast<unsigned>(std::clamp(c, 0, cells - 1));
    };
    std::unordered_map<std::uint64_t, std::uint32_t> clusters;
    std::vector<std::uint32_t> merged(mesh.positions.size());
    std::vector<float> counts;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const engine::Vector3 p = mesh.positions[i];
        const engine::Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : engine::Vector3{};
        const auto c = static_cast<std::uint64_t>(cells);
        // Cell and facing packed into one number, without clashes because each cell index is below
        // `cells` and the facing below 6. With 12 cells, cell (1, 2, 3) and facing 4 give ((1 * 12
        // + 2) * 12 + 3) * 6 + 4 = 1030.
        const std::uint64_t key =
            ((cell(p.x, lo.x, hi.x) * c + cell(p.y, lo.y, hi.y)) * c + cell(p.z, lo.z, hi.z)) * 6 +
            (keepEdges ? facing(n) : 0);
        // A new cluster's number is the next free place in the output, so clusters are numbered in
        // the order they are first met.
        const auto [it, added] =
            clusters.try_emplace(key, static_cast<std::uint32_t>(out.positions.size()));
        if (added) {
            out.positions.push_back({});
            out.normals.push_back({});
            counts.push_back(0);
        }
        const std::uint32_t k = it->second;
        out.positions[k] = out.positions[k] + p;
        out.normals[k] = out.normals[k] + n;
        counts[k] += 1;
        merged[i] = k;
    }
    for (std::size_t k = 0; k < out.positions.size(); ++k) {
        out.positions[k] = out.positions[k] * (1.0f / counts[k]);
        const float length = out.normals[k].length();
        // Opposite normals can cancel out, as they may when edges are not kept; up then stands in
        // for a direction that cannot be normalised.
        out.normals[k] = length > 1e-6f ? out.normals[k] / length : engine::Vector3{0, 1, 0};
    }
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = merged[mesh.indices[t]], b = merged[mesh.indices[t + 1]],
                            c = merged[mesh.indices[t + 2]];
        // Two corners fell into one cluster, so the triangle has shrunk to a line or a point.
        if (a == b || b == c || a == c) {
            continue;
        }
        // The cross products are the face normals before and after merging; a dot product of zero
        // or less means the face no longer points to its old side.
        const engine::Vector3 was =
            engine::cross(mesh.positions[mesh.indices[t + 1]] - mesh.positions[mesh.indices[t]],
                          mesh.positions[mesh.indices[t + 2]] - mesh.positions[mesh.indices[t]]);
        const engine::Vector3 now =
            engine::cross(out.positions[b] - out.positions[a], out.positions[c] - out.positions[a]);
        if (engine::dot(was, now) <= 0) {
            continue; // turned over, or without area
        }
        out.indices.insert(out.indices.end(), {a, b, c});
    }
    return out;
}

// A radius of 56 pixels gives level 0, 18 gives level 1 and 17.9 gives level 2.
int detailLevelFor(float radiusPixels) {
    if (radiusPixels >= kFullDetailPixels) {
        return 0;
    }
    return radiusPixels >= kCoarsestPixels ? 1 : 2;
}

const MeshLevels::Levels& MeshLevels::of(const engine::Mesh& mesh, std::uint64_t version) {
    auto [it, added] = entries_.try_emplace(&mesh);
    Entry& entry = it->second;
    if (added || entry.version != version) {
        make(entry, mesh);
        entry.version = version;
    }
    entry.used = true;
    return entry.levels;
}

void MeshLevels::make(Entry& entry, const engine::Mesh& mesh) {
    const engine::Vector3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    entry.levels.centre = (lo + hi) * 0.5f;
    // Holds the largest squared distance until the root is taken once, after the loop.
    float radius = 0;
    for (const engine::Vector3& p : mesh.positions) {
        const engine::Vector3 d = p - entry.levels.centre;
        radius = std::max(radius, engine::dot(d, d));
    }
    entry.levels.radius = std::sqrt(radius);
    entry.levels.meshes[0] = &mesh;
    for (int level = 1; level < kDetailLevels; ++level) {
        const auto l = static_cast<std::size_t>(level);
        entry.own[l].reset();
        const engine::Mesh* finer = entry.levels.meshes[l - 1];
        if (const engine::Mesh* shape = ShapeMeshes::level(mesh, level)) {
            entry.levels.meshes[l] = shape;
            continue;
        }
        // Every level is coarsened from the full mesh, not from the level before, so the merging
        // errors do not add up.
        auto coarse = std::make_unique<engine::Mesh>(coarsened(mesh, kCells[l], kKeepEdges[l]));
        // Against a finer level of 1000 triangles, one of 750 is kept and one of 751 is not. A
        // mesh merged away to nothing is refused too, so a small object does not vanish.
        if (static_cast<float>(coarse->triangleCount()) <=
                kWorthKeeping * static_cast<float>(finer->triangleCount()) &&
            coarse->triangleCount() > 0) {
            entry.own[l] = std::move(coarse);
            entry.levels.meshes[l] = entry.own[l].get();
        } else {
            entry.levels.meshes[l] = finer;
        }
    }
}

void MeshLevels::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace render
