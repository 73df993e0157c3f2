/*
 * Fills an engine with objects and checks the draw list made from its scene: batches of shapes
 * sharing mesh and material, particles and the camera. SceneDrawList::read builds a list afresh,
 * while SceneDrawCache keeps one between reads and counts how often it had to sort the renderers
 * into batches. The cache tests therefore check two things, that the list is right after a change
 * and that only certain changes cause a sort. Others follow a renderer's mesh from a shared asset
 * to its own editable copy, whose version travels with the batch.
 */
#include "platform/engine/Camera.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/ParticleSystem.hpp"
#include "platform/render/SceneDrawList.hpp"
#include "platform/render/ShapeMeshes.hpp"
#include "support/Frames.hpp"

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_access.hpp>
#include <gtest/gtest.h>

namespace {

using engine::MeshShape;

struct Scene : testing::Test {
    // Quarter-second frames make the particle ages below exact.
    engine::Engine e{testing_support::quarterSecondFrames()};
    std::shared_ptr<engine::Material> paint = e.assets().addMaterial("Paint", {1, 0, 0, 1});
    // The alpha of 0.4 is what puts this material among the transparent batches; Paint has alpha 1
    // and is opaque.
    std::shared_ptr<engine::Material> glass =
        e.assets().addMaterial("Glass", {0.5f, 0.7f, 1, 0.4f});

    // Returns the renderer so that a test can go on to set its size, mesh or enabled state.
    engine::MeshRenderer& shape(engine::GameObject& o, std::shared_ptr<engine::Material> m,
                                MeshShape s = MeshShape::Box) {
        auto& r = o.addComponent<engine::MeshRenderer>();
        r.material = std::move(m);
        r.shape = s;
        return r;
    }
};

TEST_F(Scene, ObjectsOfOneShapeAndMaterialShareOneBatchWhateverTheirNumber) {
    for (int i = 0; i < 50; ++i) {
        shape(e.createObject("car"), paint);
        shape(e.createObject("wheel"), paint, MeshShape::Wheel);
    }
    shape(e.createObject("window"), glass);
    const auto list = render::SceneDrawList::read(e);
    ASSERT_EQ(list.opaque.size(), 2u);
    EXPECT_EQ(list.opaque[0].models.size(), 50u);
    EXPECT_EQ(list.opaque[1].models.size(), 50u);
    ASSERT_EQ(list.transparent.size(), 1u) << "a see-through material is drawn after the rest";
    // 50 cars, 50 wheels and one window: the count is of placed shapes, not of batches.
    EXPECT_EQ(list.shapeCount(), 101u);
}

TEST_F(Scene, SwitchedOffObjectsTheirChildrenAndDisabledRenderersShowNothing) {
    engine::GameObject& off = e.createObject("off");
    shape(off, paint);
    shape(off.createChild("child"), paint);
    off.setActive(false);
    shape(e.createObject("disabled"), paint).setEnabled(false);
    engine::GameObject& gone = e.createObject("gone");
    shape(gone, paint);
    // No frame runs between this call and the read, so a destroyed object has to be left out at
    // once.
    gone.destroy();
    // A renderer without a material is skipped rather than drawn in some default colour.
    shape(e.createObject("bare"), nullptr);
    EXPECT_EQ(render::SceneDrawList::read(e).shapeCount(), 0u);
}

TEST_F(Scene, AShapeIsPlacedByItsObjectsWorldTransformScaleIncluded) {
    engine::GameObject& car = e.createObject("car");
    car.setLocalPosition({10, 0, 0});
    car.setLocalScale({2, 2, 2});
    engine::GameObject& airbag = car.createChild("airbag");
    airbag.setLocalPosition({0, 1, 0});
    airbag.setLocalScale({0.5f, 0.5f, 0.5f});
    auto& r = shape(airbag, paint, MeshShape::Sphere);
    r.size = {1, 2, 3};
    r.centre = {0, 1, 0};
    const glm::mat4 m = render::SceneDrawList::read(e).opaque.at(0).models.at(0);
    // centre (0, 1, 0) in the airbag's space lies at 10, 2 + 1, 0 in the world.
    const glm::vec4 origin = m * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(origin.x, 10, 1e-5);
    EXPECT_NEAR(origin.y, 3, 1e-5);
    EXPECT_NEAR(glm::length(glm::vec3(glm::column(m, 0))), 1, 1e-5); // 2 x 0.5 x size 1
    // World scale 2 x 0.5 times size.z 3. Columns 0 and 2 differ because size is applied along
    // each axis separately.
    EXPECT_NEAR(glm::length(glm::vec3(glm::column(m, 2))), 3, 1e-5);

    airbag.setLocalScale({0, 0, 0}); // a deflated airbag
    // A shape scaled to nothing keeps its place in the list; at(0) would throw if it were dropped.
    const glm::mat4 flat = render::SceneDrawList::read(e).opaque.at(0).models.at(0);
    EXPECT_EQ(glm::length(glm::vec3(glm::column(flat, 1))), 0);
}

TEST_F(Scene, ASharedMaterialsNewColourShowsOnEveryBodyAtOnce) {
    shape(e.createObject("a"), paint);
    shape(e.createObject("b"), paint);
    // Changed after both renderers took the material, so the colour must be read from the shared
    // material when the list is made.
    paint->setColour({0, 0, 1, 1});
    const auto list = render::SceneDrawList::read(e);
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].colour, (engine::Colour{0, 0, 1, 1}));
    EXPECT_EQ(list.opaque[0].models.size(), 2u);
}

TEST_F(Scene, LiveParticlesBecomeQuadsThatRiseAndFadeAndStoppedOnesLiveOut) {
    engine::GameObject& fire = e.createObject("fire");
    fire.setLocalPosition({0, 1, 0});
    auto& system = fire.addComponent<engine::ParticleSystem>();
    system.emissionRate = 4;
    system.lifetime = 1;
    EXPECT_TRUE(render::SceneDrawList::read(e).particles.empty());
    // At 4 particles a second, each quarter-second frame emits one.
    e.run(4); // ages 0.75, 0.5, 0.25 and 0 s
    auto list = render::SceneDrawList::read(e);
    ASSERT_EQ(list.particles.size(), system.particleCount());
    ASSERT_EQ(list.particles.size(), 4u);
    // Particles are listed in order of birth, oldest first.
    const auto& oldest = list.particles.front();
    const auto& youngest = list.particles.back();
    EXPECT_GT(oldest.centre.y, youngest.centre.y);
    EXPECT_LT(oldest.colour.a, youngest.colour.a) << "it fades in the second half of its life";
    system.stop();
    // Two seconds, twice the lifetime, so the particles alive at the stop have all run out and no
    // new ones followed.
    e.run(8);
    EXPECT_TRUE(render::SceneDrawList::read(e).particles.empty());
}

TEST_F(Scene, TheFirstActiveCameraGivesTheView) {
    engine::GameObject& off = e.createObject("off");
    off.addComponent<engine::Camera>().fieldOfView = 10;
    // Created first but inactive, so its field of view of 10 must not be picked.
    off.setActive(false);
    engine::GameObject& eye = e.createObject("eye");
    eye.setLocalPosition({0, 2, -5});
    eye.addComponent<engine::Camera>().fieldOfView = 45;
    const auto list = render::SceneDrawList::read(e);
    ASSERT_TRUE(list.hasCamera);
    EXPECT_EQ(list.camera.fieldOfView, 45);
    // A point ahead of the camera lies on +Z of the view; one to the right on +X.
    const glm::vec4 ahead = list.camera.view() * glm::vec4(0, 2, 5, 1);
    // The eye stands at z = -5, so the point at z = 5 is 10 ahead, and the point at x = 1 is 1 to
    // the right.
    const glm::vec4 right = list.camera.view() * glm::vec4(1, 2, -5, 1);
    EXPECT_NEAR(ahead.z, 10, 1e-5);
    EXPECT_NEAR(right.x, 1, 1e-5);
}

} // namespace

namespace {

std::shared_ptr<const engine::Mesh> triangleMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Panel";
    // Wound so that cross(b - a, c - a) = cross((0,1,0), (1,0,0)) = (0,0,-1), which agrees with
    // the normals given below.
    mesh->positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    mesh->indices = {0, 1, 2};
    return mesh;
}

TEST_F(Scene, RenderersOfOneMeshShareABatchUntilOneChangesItsOwnCopy) {
    const auto panel = triangleMesh();
    auto& first = shape(e.createObject("a"), paint);
    auto& second = shape(e.createObject("b"), paint);
    first.mesh = second.mesh = panel;
    auto list = render::SceneDrawList::read(e);
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.opaque[0].mesh, panel.get()) << "a mesh replaces the shape";
    EXPECT_EQ(list.opaque[0].models.size(), 2u);

    // The first call copies the shared mesh for this renderer alone. Each successful call raises
    // the version, whether or not the caller then changes anything, because the renderer cannot
    // see writes made through the pointer.
    engine::Mesh* dented = first.editMesh();
    ASSERT_NE(dented, nullptr);
    dented->positions[1].y = 0.5f;
    EXPECT_EQ(panel->positions[1].y, 1.0f) << "the shared asset is not changed";
    EXPECT_EQ(first.meshVersion(), 1u);
    list = render::SceneDrawList::read(e);
    ASSERT_EQ(list.opaque.size(), 2u);
    // Looked up by pointer, so the test does not depend on the order of the batches.
    const auto own = std::find_if(list.opaque.begin(), list.opaque.end(),
                                  [&](const render::MeshBatch& b) { return b.mesh == dented; });
    ASSERT_NE(own, list.opaque.end());
    EXPECT_EQ(own->version, 1u) << "a renderer uploads the copy again when this changes";
    EXPECT_EQ(first.editMesh(), dented) << "the copy is made once";
    EXPECT_EQ(first.meshVersion(), 2u);

    // Assigning the field is enough; no call is needed to drop the copy, and drawnMesh follows the
    // new asset.
    first.mesh = triangleMesh();
    EXPECT_FALSE(first.hasOwnMesh()) << "a new asset replaces the copy";
    EXPECT_EQ(first.drawnMesh(), first.mesh.get());
}

TEST_F(Scene, NoMeshToEditWithoutAMeshAsset) {
    auto& r = shape(e.createObject("a"), paint);
    // Built-in shapes are shared by all renderers and cannot be edited, so there is no copy and
    // the version stays 0.
    EXPECT_EQ(r.editMesh(), nullptr);
    EXPECT_EQ(r.meshVersion(), 0u);
}

TEST(Mesh, NormalsComeFromTheTrianglesAroundAVertex) {
    engine::Mesh m = *triangleMesh();
    // The stored normals are wiped first, so the values checked below can only come from the
    // recalculation.
    m.normals.assign(3, {});
    m.recomputeNormals();
    EXPECT_TRUE(m.valid());
    for (const auto& n : m.normals) {
        EXPECT_NEAR(n.z, -1.0f, 1e-6f) << "cross(b - a, c - a) is the outside";
    }
    m.indices.push_back(7);
    EXPECT_FALSE(m.valid()) << "an index past the vertices";
}

} // namespace

namespace {

// Counts placed shapes over all batches, so a test can check what is shown without fixing how it
// is grouped.
std::size_t shapesIn(const std::vector<render::MeshBatch>& batches) {
    std::size_t n = 0;
    for (const auto& b : batches) {
        n += b.models.size();
    }
    return n;
}

TEST_F(Scene, TheKeptListSortsAgainOnlyWhenARendererJoinsLeavesOrChangesWhatItDraws) {
    render::SceneDrawCache cache;
    engine::GameObject& car = e.createObject("car");
    auto& body = shape(car, paint);
    shape(e.createObject("wheel"), paint, MeshShape::Wheel);
    ASSERT_EQ(shapesIn(cache.read(e).opaque), 2u);
    ASSERT_EQ(cache.sorts(), 1u);

    // Kept: what moves is placed again, a material's new colour shows, a dent's version counts.
    car.setPosition({5, 0, 0});
    // The new colour is opaque like the old one, so the renderer stays in its group and no sort is
    // needed.
    paint->setColour({0, 1, 0, 1});
    const render::SceneDrawList* list = &cache.read(e);
    // Finds the car's batch by the shared box mesh rather than by position. If there is none it
    // returns an empty batch, so the size assertion fails before models[0] is read.
    const auto ofCar = [&](const render::SceneDrawList& l) {
        for (const auto& b : l.opaque) {
            if (b.mesh == &render::ShapeMeshes::of(MeshShape::Box)) {
                return b;
            }
        }
        return render::MeshBatch{};
    };
    ASSERT_EQ(ofCar(*list).models.size(), 1u);
    // glm matrices are stored by column, and column 3 holds the translation.
    EXPECT_NEAR(ofCar(*list).models[0][3].x, 5, 1e-5);
    EXPECT_EQ(ofCar(*list).colour, (engine::Colour{0, 1, 0, 1}));
    EXPECT_EQ(cache.sorts(), 1u);

    // The changes build on one another and their order matters. The see-through material moves the
    // car's body to the transparent list (1, 1), the next row makes that same material opaque
    // again (2, 0), and later rows start from there. The wheel is never touched, so it accounts
    // for one opaque shape throughout.
    const struct {
        const char* change;
        std::function<void()> make;
        std::size_t opaque, transparent;
    } changes[] = {
        {"switched off", [&] { body.setEnabled(false); }, 1, 0},
        {"switched on", [&] { body.setEnabled(true); }, 2, 0},
        {"see-through material", [&] { body.material = glass; }, 1, 1},
        {"material turned opaque",
         [&] {
             // Alpha goes from 0.4 to 1, so this colour change, unlike the earlier one, moves the
             // body to the other list and must cause a sort.
             glass->setColour({1, 1, 1, 1});
         },
         2, 0},
        {"object switched off", [&] { car.setActive(false); }, 1, 0},
        {"object back on", [&] { car.setActive(true); }, 2, 0},
        {"mesh instead of shape", [&] { body.mesh = triangleMesh(); }, 2, 0},
        {"own copy to dent", [&] { body.editMesh(); }, 2, 0},
        {"destroyed", [&] { car.destroy(); }, 1, 0},
    };
    std::uint64_t sorts = cache.sorts();
    for (const auto& c : changes) {
        c.make();
        list = &cache.read(e);
        EXPECT_EQ(shapesIn(list->opaque), c.opaque) << c.change;
        EXPECT_EQ(shapesIn(list->transparent), c.transparent) << c.change;
        // Exactly one more: a missed change and a repeated sort both fail.
        EXPECT_EQ(cache.sorts(), sorts + 1) << c.change << " sorts the batches again";
        sorts = cache.sorts();
    }
    // Reading again without a change must give the same result from the kept batches.
    EXPECT_EQ(shapesIn(cache.read(e).opaque), 1u);
    EXPECT_EQ(cache.sorts(), sorts) << "nothing changed, nothing sorted";
}

TEST_F(Scene, AFurtherDentOfAnOwnCopyOnlyRaisesItsBatchsVersion) {
    render::SceneDrawCache cache;
    auto& body = shape(e.createObject("car"), paint);
    body.mesh = triangleMesh();
    body.editMesh();
    ASSERT_EQ(cache.read(e).opaque.at(0).version, 1u);
    const std::uint64_t sorts = cache.sorts();
    // The copy already exists, so the drawn mesh stays the same object and only its version goes
    // from 1 to 2. Deforming a body repeatedly therefore costs no new sort.
    body.editMesh()->positions[0].x = -1;
    EXPECT_EQ(cache.read(e).opaque.at(0).version, 2u);
    EXPECT_EQ(cache.sorts(), sorts);
}

TEST_F(Scene, TheCameraFirstInTheTreeGivesTheViewWhicheverWasSwitchedOnFirst) {
    engine::GameObject& first = e.createObject("first");
    // The camera sits on a child of the first root, so in tree order it comes before the one on
    // the second root.
    auto& near = first.createChild("near").addComponent<engine::Camera>();
    near.fieldOfView = 30;
    e.createObject("second").addComponent<engine::Camera>().fieldOfView = 70;
    // While it is off, the other camera gives the view with 70.
    near.setEnabled(false);
    render::SceneDrawCache cache;
    EXPECT_EQ(cache.read(e).camera.fieldOfView, 70);
    near.setEnabled(true); // now listed after the second
    EXPECT_EQ(cache.read(e).camera.fieldOfView, 30);
}

} // namespace

namespace {

TEST(SceneDrawCacheOfTwoEngines, AKeptListTakenToAnotherEngineShowsThatEnginesScene) {
    // Two engines whose scenes changed as often as each other: the list kept of one is not
    // taken for the other's.
    engine::Engine a{testing_support::quarterSecondFrames()},
        b{testing_support::quarterSecondFrames()};
    // Both engines use this one material, so it cannot serve to tell their scenes apart.
    const auto paint = a.assets().addMaterial("Paint", {1, 0, 0, 1});
    for (int i = 0; i < 3; ++i) {
        auto& box = a.createObject("box").addComponent<engine::MeshRenderer>();
        box.material = paint;
    }
    // One wheel and two boxes bring b to three renderers, as many as a has. The shape counts are
    // equal, and only the number of batches, 2 against 1, shows whose list was returned.
    auto& wheel = b.createObject("wheel").addComponent<engine::MeshRenderer>();
    wheel.material = paint;
    wheel.shape = MeshShape::Wheel;
    b.createObject("spare").addComponent<engine::MeshRenderer>().material = paint;
    b.createObject("spare").addComponent<engine::MeshRenderer>().material = paint;
    render::SceneDrawCache cache;
    EXPECT_EQ(cache.read(a).shapeCount(), 3u);
    EXPECT_EQ(cache.read(b).shapeCount(), 3u);
    EXPECT_EQ(cache.read(b).opaque.size(), 2u) << "the wheel and the boxes of b";
    // Going back to a must not return b's list either, so the cache has to notice a change of
    // engine in both directions.
    EXPECT_EQ(cache.read(a).opaque.size(), 1u);
}

} // namespace
