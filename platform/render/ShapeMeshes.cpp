/*
 * Builds the unit-sized meshes of the basic shapes at each level of detail and hands out
 * references to them. Generators lay down vertices and triangles without caring about winding,
 * outward then turns the closed shapes' triangles to face out, and toEngineMesh converts the
 * result. Everything is built once, on the first lookup, into a static table whose entries keep
 * their addresses, and finding a mesh's coarser version depends on that.
 */
#include "platform/render/ShapeMeshes.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <utility>
#include <vector>

namespace render {

namespace {

// The normal belongs to the vertex, so corners where flat faces meet are stored once per face.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    // Takes the corners in order around the edge and splits them along the diagonal a to c. With
    // four vertices already present, the indices are 4, 5, 6 and 4, 6, 7.
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (const glm::vec3& p : {a, b, c, d}) {
            vertices.push_back({p, n});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

/// Winds every triangle of a closed shape around the origin so that (b - a) x (c - a) points
/// out of it (in this left-handed world that is clockwise on screen, which the renderer's
/// back-face culling relies on), and drops the triangles without area (a sphere's poles).
Mesh outward(Mesh m) {
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        std::uint32_t ia = m.indices[i], ib = m.indices[i + 1], ic = m.indices[i + 2];
        const glm::vec3 a = m.vertices[ia].position;
        const glm::vec3 across =
            glm::cross(m.vertices[ib].position - a, m.vertices[ic].position - a);
        // The cross product's length is twice the triangle's area, so this drops triangles whose
        // cross product is shorter than 1e-6.
        if (glm::dot(across, across) < 1e-12f) {
            continue;
        }
        // The sum of the corners is three times the triangle's centre, which points outward from
        // the origin on these shapes. A negative dot product means the triangle faces in, and
        // swapping two corners turns it round.
        if (glm::dot(across, a + m.vertices[ib].position + m.vertices[ic].position) < 0) {
            std::swap(ib, ic);
        }
        kept.insert(kept.end(), {ia, ib, ic});
    }
    m.indices = std::move(kept);
    return m;
}

Mesh box() {
    Mesh m;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        // u and v are half-edges of the face and c is its centre: for axis 0 and side 1, c is
        // (0.5, 0, 0) and the corners lie at y and z of plus or minus 0.5. Both sides use the same
        // corner order, so one of each pair winds inward until outward corrects it.
        for (const float side : {-1.0f, 1.0f}) {
            glm::vec3 n(0), u(0), v(0);
            n[axis] = side;
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            const glm::vec3 c = n * h;
            m.quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
    return m;
}

/// A cylinder of diameter 1 and height 1 along `axis` (1 is Y, 0 is X): flat side facets, and
/// each end a fan around its centre that shares the ring's vertices.
Mesh cylinder(int axis, int segments) {
    Mesh m;
    const auto place = [axis](float along, float a, float b) {
        return axis == 1 ? glm::vec3(a, along, b) : glm::vec3(along, a, b);
    };
    const auto ring = [segments](int i) {
        // The remainder makes the point after the last one exactly the first, so the seam closes
        // without a rounding gap.
        const float t =
            glm::two_pi<float>() * static_cast<float>(i % segments) / static_cast<float>(segments);
        return glm::vec2(0.5f * std::cos(t), 0.5f * std::sin(t));
    };
    for (int i = 0; i < segments; ++i) {
        const glm::vec2 p0 = ring(i), p1 = ring(i + 1);
        // The sum of the two edge points bisects the angle between them, which is the facet's own
        // direction.
        const glm::vec3 n = glm::normalize(place(0, p0.x + p1.x, p0.y + p1.y));
        m.quad(place(-0.5f, p0.x, p0.y), place(-0.5f, p1.x, p1.y), place(0.5f, p1.x, p1.y),
               place(0.5f, p0.x, p0.y), n);
    }
    for (const float end : {-0.5f, 0.5f}) {
        // The ends need vertices of their own, since their normals run along the axis and not out
        // of the side.
        const auto centre = static_cast<std::uint32_t>(m.vertices.size());
        const glm::vec3 n = place(end * 2, 0, 0);
        m.vertices.push_back({place(end, 0, 0), n});
        for (int i = 0; i < segments; ++i) {
            m.vertices.push_back({place(end, ring(i).x, ring(i).y), n});
        }
        const auto count = static_cast<std::uint32_t>(segments);
        for (std::uint32_t i = 0; i < count; ++i) {
            // The ring starts just after the centre and wraps: with 6 segments, the last triangle
            // is centre, centre + 6, centre + 1.
            m.indices.insert(m.indices.end(),
                             {centre, centre + 1 + i, centre + 1 + (i + 1) % count});
        }
    }
    return m;
}

/// A sphere of diameter 1: one vertex at each pole, `segments` around each of the rings between.
Mesh sphere(int rings, int segments) {
    Mesh m;
    // Gives a point on the unit sphere, which serves directly as the normal and, halved, as the
    // position. Ring 0 is the top pole and ring `rings` the bottom one.
    const auto point = [rings, segments](int r, int s) {
        const float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        const float theta =
            glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        return glm::vec3{std::sin(phi) * std::cos(theta), std::cos(phi),
                         std::sin(phi) * std::sin(theta)};
    };
    const glm::vec3 top{0, 1, 0}, bottom{0, -1, 0};
    m.vertices.push_back({top * 0.5f, top});
    for (int r = 1; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            m.vertices.push_back({point(r, s) * 0.5f, point(r, s)});
        }
    }
    const auto last = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({bottom * 0.5f, bottom});
    // The vertex of ring r (1 .. rings - 1) at segment s, around the seam.
    const auto at = [segments](int r, int s) {
        // Index 0 is the top pole, so ring 1 starts at 1. With 14 segments, ring 2 at segment 3 is
        // 1 + 14 + 3 = 18, and segment 14 wraps to segment 0.
        return static_cast<std::uint32_t>(1 + (r - 1) * segments + s % segments);
    };
    for (int s = 0; s < segments; ++s) {
        m.indices.insert(m.indices.end(), {0, at(1, s), at(1, s + 1)});
        // Each segment is a strip from pole to pole: one triangle at the top, two between each
        // pair of neighbouring rings, and one at the bottom.
        for (int r = 1; r + 1 < rings; ++r) {
            m.indices.insert(m.indices.end(), {at(r, s), at(r + 1, s), at(r, s + 1), at(r, s + 1),
                                               at(r + 1, s), at(r + 1, s + 1)});
        }
        m.indices.insert(m.indices.end(), {at(rings - 1, s), last, at(rings - 1, s + 1)});
    }
    return m;
}

// Lies in the plane y = 0 through the origin, where the test in outward always yields zero and
// cannot tell front from back. The corner order alone decides the facing here.
Mesh plane() {
    Mesh m;
    // Wound as every mesh is: its upper side is its front.
    m.quad({-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    return m;
}

/// Segments around a round shape at each level of detail: a far wheel needs few.
constexpr std::array<int, kDetailLevels> kRoundSegments{16, 10, 6};
// A sphere has 2 x (rings - 1) x segments triangles, so the levels come to 252, 90 and 36.
constexpr std::array<int, kDetailLevels> kSphereRings{10, 6, 4};
constexpr std::array<int, kDetailLevels> kSphereSegments{14, 9, 6};

// The level must be from 0 to kDetailLevels - 1, as it indexes the tables unchecked. A box and a
// plane have nothing to simplify and come out the same at every level.
Mesh meshOf(engine::MeshShape shape, int level) {
    const auto l = static_cast<std::size_t>(level);
    switch (shape) {
    case engine::MeshShape::Box:
        return outward(box());
    case engine::MeshShape::Cylinder:
        return outward(cylinder(1, kRoundSegments[l]));
    case engine::MeshShape::Sphere:
        return outward(sphere(kSphereRings[l], kSphereSegments[l]));
    case engine::MeshShape::Plane:
        return plane();
    case engine::MeshShape::Wheel:
        return outward(cylinder(0, kRoundSegments[l]));
    }
    return outward(box());
}

engine::Mesh toEngineMesh(const Mesh& m, engine::MeshShape shape) {
    engine::Mesh out;
    out.name = std::string(engine::meshShapeName(shape));
    for (const Vertex& v : m.vertices) {
        out.positions.push_back({v.position.x, v.position.y, v.position.z});
        out.normals.push_back({v.normal.x, v.normal.y, v.normal.z});
    }
    out.indices = m.indices;
    return out;
}

} // namespace

// The shape's numeric value is its column in the table, so the enum's values must run from 0 to
// kShapeCount - 1. The reference stays valid as long as the table does.
const engine::Mesh& ShapeMeshes::of(engine::MeshShape shape, int level) {
    return all()[static_cast<std::size_t>(level)][static_cast<std::size_t>(shape)];
}

// Recognises a mesh by address, not content: a copy of a box, or a mesh that is already a coarser
// level, gives null.
const engine::Mesh* ShapeMeshes::level(const engine::Mesh& mesh, int level) {
    const auto& full = all()[0];
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (&full[i] == &mesh) {
            return &all()[static_cast<std::size_t>(level)][i];
        }
    }
    return nullptr;
}

const ShapeMeshes::Table& ShapeMeshes::all() {
    // Initialising a static local runs once, even when several threads arrive together.
    static const Table table = [] {
        Table t;
        for (std::size_t level = 0; level < t.size(); ++level) {
            for (std::size_t i = 0; i < kShapeCount; ++i) {
                const auto s = static_cast<engine::MeshShape>(i);
                t[level][i] = toEngineMesh(meshOf(s, static_cast<int>(level)), s);
            }
        }
        return t;
    }();
    return table;
}

} // namespace render
