#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/physics/Rigidbody.hpp"
#include "platform/vehicle/Deformable.hpp"
#include "tests/support/LogCapture.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using engine::Engine;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Quaternion;
using engine::Vector3;
using vehicle::Deformable;

namespace {

/// A flat square panel of 11 x 11 vertices, 1 m across, in the XY plane facing +Z: enough
/// vertices that a dent has a centre, a rim and an outside.
std::shared_ptr<const engine::Mesh> panelMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "panel";
    constexpr int n = 11;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            mesh->positions.push_back({x / 10.0f - 0.5f, y / 10.0f - 0.5f, 0});
            mesh->normals.push_back({0, 0, 1});
        }
    }
    for (std::uint32_t y = 0; y + 1 < n; ++y) {
        for (std::uint32_t x = 0; x + 1 < n; ++x) {
            const std::uint32_t a = y * n + x, b = a + 1, c = a + n, d = c + 1;
            mesh->indices.insert(mesh->indices.end(), {a, b, d, a, d, c});
        }
    }
    return mesh;
}

struct Panel {
    GameObject& object;
    MeshRenderer& renderer;
    Deformable& deformable;

    const engine::Mesh& mesh() const { return *renderer.drawnMesh(); }
    /// How far vertex i moved from the model's place, in world metres (the object's scale in).
    float moved(std::size_t i) const {
        const Vector3 d = mesh().positions[i] - renderer.mesh->positions[i];
        return engine::scaled(d, engine::scaled(object.lossyScale(), renderer.size)).length();
    }
    float deepest() const {
        float m = 0;
        for (std::size_t i = 0; i < mesh().positions.size(); ++i) {
            m = std::max(m, moved(i));
        }
        return m;
    }
};

/// The panel on an object of its own under a Rigidbody (without a shape: the dents are made by
/// hand).
Panel makePanel(Engine& e, float noise = 0) {
    GameObject& o = e.createObject("panel");
    o.addComponent<engine::Rigidbody>();
    auto& r = o.addComponent<MeshRenderer>();
    r.mesh = panelMesh();
    auto& d = o.addComponent<Deformable>();
    d.minImpulse = 1000;
    d.multiplier = 0.0001f; // 0.1 m at 1,000 N·s
    d.radius = 0.3f;
    d.maxDisplacement = 0.25f;
    d.noise = noise;
    return {o, r, d};
}

constexpr std::size_t kMiddle = 5 * 11 + 5; // the vertex at the panel's centre
constexpr std::size_t kCorner = 0;

} // namespace

TEST(Deformable, DentsAroundTheContactByTheImpulseClampedAndFadingToTheRadius) {
    struct Case {
        const char* what;
        float impulse;
        float middle; // how far the centre vertex moves, in metres
    };
    const Case cases[] = {
        {"below the minimum impulse: no dent", 999, 0},
        {"at the minimum", 1000, 0.1f},
        {"twice as hard, twice as deep", 2000, 0.2f},
        {"harder than the maximum allows", 10000, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine e;
        Panel p = makePanel(e);
        p.deformable.dent({0, 0, 0}, {0, 0, -1}, c.impulse);
        if (c.middle == 0) {
            EXPECT_FALSE(p.renderer.hasOwnMesh()) << "the shared model stays untouched";
            EXPECT_EQ(p.deformable.dentCount(), 0u);
            continue;
        }
        EXPECT_EQ(p.deformable.dentCount(), 1u);
        EXPECT_NEAR(p.moved(kMiddle), c.middle, 1e-5f);
        // Inwards, along the normal it was given.
        EXPECT_LT(p.mesh().positions[kMiddle].z, 0);
        EXPECT_EQ(p.mesh().positions[kMiddle].x, 0);
        // 0.2 m off: part of the depth; a corner, 0.7 m off: untouched.
        EXPECT_GT(p.moved(kMiddle + 2), 0);
        EXPECT_LT(p.moved(kMiddle + 2), c.middle * 0.7f);
        EXPECT_EQ(p.moved(kCorner), 0);
        EXPECT_EQ(p.mesh().positions.size(), p.renderer.mesh->positions.size());
        EXPECT_EQ(p.renderer.mesh->positions[kMiddle].z, 0) << "the shared model stays untouched";
    }
}

TEST(Deformable, NoVertexMovesFurtherThanTheMaximumOverManyCrashes) {
    Engine e;
    Panel p = makePanel(e, 0.15f);
    for (int i = 0; i < 20; ++i) {
        p.deformable.dent({0.05f * (i % 3), 0, 0}, {0, 0, -1}, 2000);
    }
    EXPECT_EQ(p.deformable.dentCount(), 20u);
    EXPECT_NEAR(p.deepest(), 0.25f, 1e-4f);
    EXPECT_LE(p.deepest(), 0.25f + 1e-5f);
}

TEST(Deformable, MeasuresInWorldMetresWhateverTheObjectsScaleAndTurn) {
    Engine e;
    Panel p = makePanel(e);
    // Drawn 2 m across and turned to face +X: the model's centre is at world (3, 0, 0).
    p.object.setPosition({3, 0, 0});
    p.object.setRotation(Quaternion::angleAxis(90, {0, 1, 0}));
    p.renderer.size = {2, 2, 2};
    p.deformable.dent({3, 0, 0}, {-1, 0, 0}, 1000);
    EXPECT_NEAR(p.moved(kMiddle), 0.1f, 1e-5f);
    // In the model's space, 0.1 m of world is 0.05, straight back along its own -Z.
    EXPECT_NEAR(p.mesh().positions[kMiddle].z, -0.05f, 1e-5f);
    // 0.4 m of world off the contact (one model step of 0.1 is 0.2 m): beyond the radius.
    EXPECT_EQ(p.moved(kMiddle + 2), 0);
    EXPECT_GT(p.moved(kMiddle + 1), 0);
}

TEST(Deformable, TiltsTheNormalsOnTheDentsSlopesAndTellsTheRenderer) {
    Engine e;
    Panel p = makePanel(e);
    const auto version = p.renderer.meshVersion();
    p.deformable.dent({0, 0, 0}, {0, 0, -1}, 2000);
    EXPECT_GT(p.renderer.meshVersion(), version);
    const Vector3 slope = p.mesh().normals[kMiddle + 1];
    EXPECT_NEAR(slope.length(), 1, 1e-5f);
    EXPECT_LT(slope.z, 0.99f) << "a vertex on the dent's side faces a little sideways";
    EXPECT_GT(slope.z, 0);
    EXPECT_FLOAT_EQ(p.mesh().normals[kCorner].z, 1);
}

TEST(Deformable, TheSameCrashDentsTheSameWayToTheBitAndTheNoiseShows) {
    const auto dented = [](float noise) {
        Engine e;
        Panel p = makePanel(e, noise);
        p.deformable.dent({0.02f, 0.01f, 0}, {0, 0, -1}, 1500);
        p.deformable.dent({-0.1f, 0.1f, 0}, {0.2f, 0, -1}, 1800);
        return p.mesh().positions;
    };
    const auto first = dented(0.15f);
    EXPECT_EQ(first, dented(0.15f));
    EXPECT_NE(first, dented(0));
}

// Two bodies of a tonne meet at 20 m/s: the contact of the step they touch dents the one that
// carries the panel on its front face, and nothing dents it while they merely touch.
TEST(Deformable, ACrashContactOfTheBodyAboveDentsTheMeshWhereItHit) {
    Engine e;
    const engine::ObjectTemplate tonne("box", [](GameObject& o) {
        o.addComponent<engine::Collider>().size = {1, 1, 1};
        o.addComponent<engine::Rigidbody>().mass = 1000;
    });
    const auto box = [&](float z) -> engine::Rigidbody& {
        return *e.instantiate(tonne, {0, 5, z}, {}).getComponent<engine::Rigidbody>();
    };
    engine::Rigidbody& bodyA = box(-2);
    engine::Rigidbody& bodyB = box(2);
    GameObject& a = bodyA.gameObject();
    GameObject& front = a.createChild("front");
    front.setLocalPosition({0, 0, 0.5f});
    auto& renderer = front.addComponent<MeshRenderer>();
    renderer.mesh = panelMesh();
    auto& d = front.addComponent<Deformable>();
    d.minImpulse = 2000;
    d.multiplier = 0.00002f;
    d.noise = 0;
    bodyA.setVelocity({0, 0, 10});
    bodyB.setVelocity({0, 0, -10});
    e.run(30);
    ASSERT_EQ(d.dentCount(), 1u);
    const engine::Mesh& mesh = *renderer.drawnMesh();
    float deepest = 0;
    for (const Vector3& p : mesh.positions) {
        EXPECT_LE(p.z, 0) << "pushed back into the car, never out of it";
        deepest = std::min(deepest, p.z);
    }
    EXPECT_LT(deepest, -0.05f);
}

TEST(Deformable, WithoutABodyOrAMeshItSaysSoOnceAndDentsNothing) {
    Engine e;
    testing_support::LogCapture log(e.log());
    GameObject& o = e.createObject("bare");
    auto& d = o.addComponent<Deformable>();
    d.dent({}, {0, 0, -1}, 5000);
    d.dent({}, {0, 0, -1}, 5000);
    o.addComponent<MeshRenderer>(); // a shape, not a mesh
    d.dent({}, {0, 0, -1}, 5000);
    EXPECT_EQ(d.dentCount(), 0u);
    const auto errors = log.messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("no Rigidbody"), std::string::npos);
    EXPECT_NE(errors[1].find("nothing to dent"), std::string::npos);
}
