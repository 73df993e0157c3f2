/*
 * Turns the active scene into a flat list to draw: batches of model matrices, particle quads, one
 * camera and one light. SceneDrawCache::read keeps the batches between frames: refresh updates
 * them in place through the slots, and sort rebuilds them when the scene, the set of renderers or
 * the grouping has changed. Particles, camera and light are read anew each time. The batches point
 * at the engine's meshes and materials without owning them, so the list is only good while those
 * live.
 */
#include "platform/render/SceneDrawList.hpp"

#include "platform/engine/Camera.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Light.hpp"
#include "platform/engine/ParticleSystem.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/render/ShapeMeshes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <utility>

namespace render {

namespace {

glm::vec3 vec(engine::Vector3 v) {
    return {v.x, v.y, v.z};
}

glm::mat4 rotationMatrix(engine::Quaternion q) {
    // glm's constructor takes w first.
    return glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
}

glm::mat4 worldMatrix(const engine::GameObject& o) {
    // Applied to a point from right to left: scale, then rotation, then position.
    return glm::scale(glm::translate(glm::mat4(1.0f), vec(o.position())) *
                          rotationMatrix(o.rotation()),
                      vec(o.lossyScale()));
}

/// A number in [0, 1) that stays the same for one particle, from its birth time.
float jitter(double birth, unsigned salt) {
    // The birth time is taken in whole microseconds, so the same particle gives the same bits each
    // frame; the salt gives one particle several unrelated numbers.
    const auto bits = static_cast<std::uint64_t>(std::llround(birth * 1e6)) * 0x9E3779B97F4A7C15ull;
    const std::uint64_t mixed =
        (bits ^ (bits >> 29) ^ salt * 0xBF58476D1CE4E5B9ull) * 0x94D049BB133111EBull;
    // 24 bits divided by 2^24 fit a float exactly, so the result never rounds up to 1.
    return static_cast<float>((mixed >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

glm::mat4 modelOf(const engine::GameObject& o, const engine::MeshRenderer& mesh) {
    // The renderer's size and centre act inside the object's own space, before the object's scale
    // and rotation.
    return glm::scale(glm::translate(worldMatrix(o), vec(mesh.centre)), vec(mesh.size));
}

/// What a mesh renderer draws: its mesh, or its shape's.
const engine::Mesh& geometryOf(const engine::MeshRenderer& mesh) {
    const engine::Mesh* drawn = mesh.drawnMesh();
    return drawn != nullptr ? *drawn : ShapeMeshes::of(mesh.shape);
}

/// Whether `a` comes before `b` in their scene's tree, depth first.
bool comesFirst(const engine::GameObject& a, const engine::GameObject& b) {
    // The index of each object among its siblings, from the root down.
    const auto place = [](const engine::GameObject& o) {
        std::vector<std::size_t> indices;
        // Climbs from the object to its root, so the indices come out deepest first and are
        // reversed below.
        for (const engine::GameObject* at = &o; at != nullptr; at = at->parent()) {
            const auto& siblings =
                at->parent() != nullptr ? at->parent()->children() : at->scene()->roots();
            const auto it = std::find_if(
                siblings.begin(), siblings.end(),
                [at](const std::shared_ptr<engine::GameObject>& s) { return s.get() == at; });
            indices.push_back(static_cast<std::size_t>(it - siblings.begin()));
        }
        std::reverse(indices.begin(), indices.end());
        return indices;
    };
    // Vectors compare element by element and a prefix comes first, so a parent precedes its
    // children: {0, 2} < {0, 2, 1} < {1}.
    return place(a) < place(b);
}

/// The first of `listed` that shows in `scene`, in the tree's order (the lists are short).
template <class T> const T* firstInTree(const std::vector<T*>& listed, const engine::Scene* scene) {
    // Stays null when no listed component shows in the scene; the callers then keep their
    // defaults.
    const T* first = nullptr;
    for (const T* c : listed) {
        const engine::GameObject& o = c->gameObject();
        if (o.scene() != scene || o.isDestroyed()) {
            continue;
        }
        if (first == nullptr || comesFirst(o, first->gameObject())) {
            first = c;
        }
    }
    return first;
}

} // namespace

const SceneDrawList& SceneDrawCache::read(const engine::Engine& engine) {
    const engine::Scene* scene = &engine.scenes().activeScene();
    // The order matters: refresh follows the renderer pointers stored in the slots, so it is tried
    // only once the scene and the change count match those of the last sort.
    if (scene != scene_ || engine.renderables().meshChanges() != meshChanges_ || !refresh()) {
        sort(engine);
    }
    readParticles(engine);
    readCameraAndLight(engine);
    return list_;
}

void SceneDrawCache::sort(const engine::Engine& engine) {
    ++sorts_;
    scene_ = &engine.scenes().activeScene();
    meshChanges_ = engine.renderables().meshChanges();
    list_.opaque.clear();
    list_.transparent.clear();
    slots_.clear();
    // Each batch's list and place in it, by mesh and material.
    std::map<std::pair<const engine::Mesh*, const engine::Material*>, std::size_t> batches;
    // Renderers without a material, in another scene or on a destroyed object get no slot and are
    // not drawn.
    for (const engine::MeshRenderer* mesh : engine.renderables().meshes()) {
        const engine::GameObject& o = mesh->gameObject();
        if (!mesh->material || o.scene() != scene_ || o.isDestroyed()) {
            continue;
        }
        const engine::Mesh& geometry = geometryOf(*mesh);
        const bool seeThrough = mesh->material->colour().a < 1.0f;
        std::vector<MeshBatch>& list = seeThrough ? list_.transparent : list_.opaque;
        // The place is an index into the list chosen just above. Transparency depends on the
        // material alone, so one mesh and material pair cannot end up in both lists.
        const auto [it, added] =
            batches.try_emplace({&geometry, mesh->material.get()}, list.size());
        if (added) {
            MeshBatch batch;
            batch.mesh = &geometry;
            // Shared geometry has the fixed version 0; only a renderer's own mesh can change in
            // place.
            batch.version = mesh->hasOwnMesh() ? mesh->meshVersion() : 0;
            // An open shape can be seen from behind, so its back faces must be drawn.
            batch.cullBackFaces = mesh->drawnMesh() != nullptr || ShapeMeshes::closed(mesh->shape);
            batch.material = mesh->material.get();
            batch.colour = mesh->material->colour();
            list.push_back(std::move(batch));
        }
        MeshBatch& batch = list[it->second];
        // Records what the matrix was computed from and where it goes, so that refresh can find
        // and replace it. It must come before the push below, as models.size() is then the index
        // of the new matrix.
        slots_.push_back({mesh, &geometry, batch.material, seeThrough, o.worldVersion(), mesh->size,
                          mesh->centre, it->second, batch.models.size()});
        batch.models.push_back(modelOf(o, *mesh));
    }
}

bool SceneDrawCache::refresh() {
    // Checks every slot before changing anything; one mismatch in grouping sends read to sort. The
    // material is compared before its colour is read, so the stored pointer is followed only when
    // the renderer still holds it.
    for (const Slot& slot : slots_) {
        const engine::MeshRenderer& mesh = *slot.renderer;
        if (mesh.isDestroyed() || mesh.material.get() != slot.material ||
            &geometryOf(mesh) != slot.geometry ||
            (slot.material->colour().a < 1.0f) != slot.seeThrough) {
            return false;
        }
    }
    for (auto* batches : {&list_.opaque, &list_.transparent}) {
        for (MeshBatch& batch : *batches) {
            // Colours can change without a new sort as long as alpha stays on the same side of 1.
            batch.colour = batch.material->colour();
        }
    }
    for (Slot& slot : slots_) {
        const engine::MeshRenderer& mesh = *slot.renderer;
        const engine::GameObject& o = mesh.gameObject();
        MeshBatch& batch = (slot.seeThrough ? list_.transparent : list_.opaque)[slot.batch];
        if (mesh.hasOwnMesh()) {
            batch.version = mesh.meshVersion();
        }
        // Objects that stayed still keep their matrix, so a quiet scene costs only these
        // comparisons.
        if (o.worldVersion() != slot.worldVersion || mesh.size != slot.size ||
            mesh.centre != slot.centre) {
            slot.worldVersion = o.worldVersion();
            slot.size = mesh.size;
            slot.centre = mesh.centre;
            batch.models[slot.index] = modelOf(o, mesh);
        }
    }
    return true;
}

void SceneDrawCache::readParticles(const engine::Engine& engine) {
    list_.particles.clear();
    for (const engine::ParticleSystem* system : engine.renderables().particles()) {
        const engine::GameObject& o = system->gameObject();
        if (o.scene() != scene_ || o.isDestroyed()) {
            continue;
        }
        const glm::vec3 origin = vec(o.position());
        // A lifetime of zero or less would break the division below, so 1 is used.
        const float lifetime = system->lifetime > 0 ? system->lifetime : 1.0f;
        const engine::Colour c = system->colour;
        system->forEachParticle([&](double age, double birth) {
            const float life = std::clamp(static_cast<float>(age) / lifetime, 0.0f, 1.0f);
            const float a = static_cast<float>(age);
            // Each sideways part lies in [-0.5, 0.5) and stays fixed for the particle, so it flies
            // in a straight line.
            const glm::vec3 drift{jitter(birth, 1) - 0.5f, 0, jitter(birth, 2) - 0.5f};
            ParticleQuad q;
            // Starts up to 0.15 off the origin on each side and spreads as it rises. At speed 2
            // and age 1 the drift is scaled by 0.3 + 1.2 = 1.5 and the rise is 2.
            q.centre = origin + drift * (0.3f + a * system->speed * 0.6f) +
                       glm::vec3{0, a * system->speed, 0};
            // Grows to twice the size by the end of its life.
            q.size = system->size * (1.0f + life);
            // Full colour for the first half of its life, then fading out.
            q.colour = {c.r, c.g, c.b, c.a * std::min(1.0f, 2.0f * (1.0f - life))};
            list_.particles.push_back(q);
        });
    }
}

void SceneDrawCache::readCameraAndLight(const engine::Engine& engine) {
    const engine::Renderables& listed = engine.renderables();
    list_.hasCamera = false;
    // Reset first, so a camera that has gone leaves none of its values behind.
    list_.camera = CameraView{};
    if (const engine::Camera* camera = firstInTree(listed.cameras(), scene_)) {
        const engine::GameObject& o = camera->gameObject();
        list_.hasCamera = true;
        CameraView& v = list_.camera;
        v.position = vec(o.position());
        v.rotation = rotationMatrix(o.rotation());
        v.fieldOfView = camera->fieldOfView;
        v.nearPlane = camera->nearPlane;
        v.farPlane = camera->farPlane;
        v.background = camera->background;
        v.fogDistance = camera->fogDistance;
        v.portraitLift = camera->portraitLift;
    }
    list_.light = DirectionalLight{};
    if (const engine::Light* light = firstInTree(listed.lights(), scene_)) {
        const engine::GameObject& o = light->gameObject();
        const glm::vec3 colour{light->colour.r, light->colour.g, light->colour.b};
        DirectionalLight& l = list_.light;
        // The light shines along its object's local +z, turned into world space.
        l.direction = glm::normalize(vec(o.rotation() * engine::Vector3{0, 0, 1}));
        l.colour = colour * light->intensity;
        l.ambient = {light->ambient.r, light->ambient.g, light->ambient.b};
        l.groundAmbient = {light->groundAmbient.r, light->groundAmbient.g, light->groundAmbient.b};
        l.shadows = light->shadows;
    }
}

glm::mat4 CameraView::view() const {
    // The inverse of the camera's placement: move the camera to the origin, then undo its
    // rotation. The transpose of a pure rotation is its inverse.
    return glm::transpose(rotation) * glm::translate(glm::mat4(1.0f), -position);
}

glm::mat4 CameraView::projection(float aspect) const {
    // The field of view spans the picture's short side: a portrait window sees as far to the
    // sides as a landscape one sees up and down.
    float vertical = glm::radians(fieldOfView);
    // In a landscape or square picture the height is the short side, so the angle is used as it
    // is, and portraitLift has no effect. This also keeps an aspect of zero or less away from the
    // division below.
    if (aspect <= 0 || aspect >= 1) {
        return glm::perspectiveLH_NO(vertical, aspect, nearPlane, farPlane);
    }
    // Widens the vertical angle so that the horizontal one equals fieldOfView. For 60 degrees at
    // aspect 0.5, tan(30°) / 0.5 is about 1.155, which gives about 98 degrees.
    vertical = 2 * std::atan(std::tan(vertical / 2) / aspect);
    // The lift moves the whole picture up in clip space, whose height is 2.
    return glm::translate(glm::mat4(1.0f), glm::vec3(0, 2 * portraitLift, 0)) *
           glm::perspectiveLH_NO(vertical, aspect, nearPlane, farPlane);
}

SceneDrawList SceneDrawList::read(const engine::Engine& engine) {
    // A fresh cache has nothing to reuse, so this does the full work each time; the list is copied
    // out before the cache goes.
    SceneDrawCache cache;
    return cache.read(engine);
}

// Each matrix is one drawn shape, so this counts instances, not batches; particles are left out.
std::size_t SceneDrawList::shapeCount() const {
    std::size_t n = 0;
    for (const auto* batches : {&opaque, &transparent}) {
        for (const auto& b : *batches) {
            n += b.models.size();
        }
    }
    return n;
}

} // namespace render
