/*
 * Checks the simplified meshes that are drawn in place of a detailed one when it looks small. A
 * generated ball gives a closed surface whose outside is known, so shape and winding can be tested
 * after coarsening. Other cases cover the choice of a level from the size in pixels, the
 * rebuilding of levels when a mesh's version changes, and the levels of the built-in shapes.
 */
#include "platform/engine/Mesh.hpp"
#include "platform/render/MeshLevels.hpp"
#include "platform/render/ShapeMeshes.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::Vector3;

/// A closed, finely divided ball of radius 1 around the origin, with its triangles wound
/// outward and a vertex of its own per triangle corner at every seam, as a model's are.
engine::Mesh ball(int rings, int segments) {
    engine::Mesh m;
    m.name = "Ball";
    // Ring 0 is the top pole and ring `rings` the bottom one; segment `segments` meets segment 0
    // again.
    const auto point = [&](int r, int s) {
        const float phi = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);
        const float theta = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
        return Vector3{std::sin(phi) * std::cos(theta), std::cos(phi),
                       std::sin(phi) * std::sin(theta)};
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            for (const Vector3& p : {point(r, s), point(r + 1, s), point(r + 1, s + 1), point(r, s),
                                     point(r + 1, s + 1), point(r, s + 1)}) {
                m.positions.push_back(p);
                // On a unit ball around the origin a point is also its own normal.
                m.normals.push_back(p);
            }
        }
    }
    for (std::uint32_t i = 0; i + 2 < m.positions.size(); i += 3) {
        const Vector3 a = m.positions[i], b = m.positions[i + 1], c = m.positions[i + 2];
        // a + b + c points from the origin through the middle of the triangle, so a negative
        // product means that the triangle faces inward and two corners are swapped. Triangles
        // squeezed to a line at the top pole give 0 and keep their order.
        const bool outward = engine::dot(engine::cross(b - a, c - a), a + b + c) >= 0;
        m.indices.insert(m.indices.end(), {i, outward ? i + 1 : i + 2, outward ? i + 2 : i + 1});
    }
    return m;
}

TEST(MeshLevels, ACoarsenedMeshKeepsItsShapeAndWindingWithFarFewerTriangles) {
    const engine::Mesh full = ball(24, 32);
    for (const bool keepEdges : {true, false}) {
        const engine::Mesh coarse = render::coarsened(full, 6, keepEdges);
        ASSERT_TRUE(coarse.valid());
        // The ball has 24 * 32 * 2 = 1536 triangles, so fewer than 384 may remain.
        EXPECT_LT(coarse.triangleCount() * 4, full.triangleCount());
        EXPECT_GT(coarse.triangleCount(), 20u);
        for (const Vector3& p : coarse.positions) {
            EXPECT_NEAR(p.length(), 1.0f, 0.25f) << "a merged vertex stays near the surface";
        }
        for (std::size_t i = 0; i < coarse.indices.size(); i += 3) {
            const Vector3 a = coarse.positions[coarse.indices[i]];
            const Vector3 b = coarse.positions[coarse.indices[i + 1]];
            const Vector3 c = coarse.positions[coarse.indices[i + 2]];
            // Strictly greater, so a triangle collapsed to a line or a point fails as well as one
            // turned inward.
            EXPECT_GT(engine::dot(engine::cross(b - a, c - a), a + b + c), 0)
                << "triangle " << i / 3 << " still faces out";
        }
    }
}

TEST(MeshLevels, TheLevelFollowsTheSizeOnThePicture) {
    // Each limit belongs to the finer level: exactly kFullDetailPixels still gives level 0, and
    // one pixel less gives level 1.
    const struct {
        float pixels;
        int level;
    } cases[] = {{1000, 0},
                 {render::kFullDetailPixels, 0},
                 {render::kFullDetailPixels - 1, 1},
                 {render::kCoarsestPixels, 1},
                 {render::kCoarsestPixels - 1, 2},
                 {0, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(render::detailLevelFor(c.pixels), c.level) << c.pixels << " px";
    }
}

TEST(MeshLevels, AChangedMeshGetsNewCoarseLevels) {
    engine::Mesh body = ball(24, 32);
    render::MeshLevels levels;
    const engine::Mesh* before = levels.of(body, 1).meshes[2];
    ASSERT_NE(before, &body);
    EXPECT_NEAR(levels.of(body, 1).radius, 1.0f, 1e-3f);
    // A dent: the front pushed in by half.
    for (Vector3& p : body.positions) {
        // Every vertex with z above 0.5 is moved back onto that plane, so the mesh keeps its
        // vertex count and only its shape changes.
        p.z = std::min(p.z, 0.5f);
    }
    body.recomputeNormals();
    // The new version number is what tells the levels that the same mesh object has changed; with
    // 1 again the old ones could be handed back.
    const render::MeshLevels::Levels& after = levels.of(body, 2);
    for (const engine::Mesh* level : after.meshes) {
        EXPECT_LE(level->boundsMax().z, 0.5f + 1e-4f) << "every level shows the dent";
    }
}

TEST(MeshLevels, RoundShapesHaveFewerSegmentsFarAwayAndABoxStaysABox) {
    using engine::MeshShape;
    for (const MeshShape shape : {MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Wheel}) {
        const engine::Mesh& full = render::ShapeMeshes::of(shape);
        render::MeshLevels levels;
        const auto& of = levels.of(full, 0);
        // Level 0 is the very mesh passed in, not a copy, so that mesh has to outlive its use
        // through the levels.
        EXPECT_EQ(of.meshes[0], &full);
        EXPECT_LT(of.meshes[1]->triangleCount(), full.triangleCount());
        EXPECT_LT(of.meshes[2]->triangleCount(), of.meshes[1]->triangleCount());
    }
    render::MeshLevels levels;
    const engine::Mesh& box = render::ShapeMeshes::of(MeshShape::Box);
    // A box has no segments to drop, so all its levels keep the full count.
    for (const engine::Mesh* level : levels.of(box, 0).meshes) {
        EXPECT_EQ(level->triangleCount(), box.triangleCount());
    }
}

} // namespace
