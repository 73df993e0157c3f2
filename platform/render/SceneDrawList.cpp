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
    return glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
}

glm::mat4 worldMatrix(const engine::GameObject& o) {
    return glm::scale(glm::translate(glm::mat4(1.0f), vec(o.position())) *
                          rotationMatrix(o.rotation()),
                      vec(o.lossyScale()));
}

/// A number in [0, 1) that stays the same for one particle, from its birth time.
float jitter(double birth, unsigned salt) {
    const auto bits = static_cast<std::uint64_t>(std::llround(birth * 1e6)) * 0x9E3779B97F4A7C15ull;
    const std::uint64_t mixed =
        (bits ^ (bits >> 29) ^ salt * 0xBF58476D1CE4E5B9ull) * 0x94D049BB133111EBull;
    return static_cast<float>((mixed >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

class Reader {
public:
    explicit Reader(SceneDrawList& out) : out_(out) {}

    void visit(const engine::GameObject& o) {
        if (o.isDestroyed() || !o.activeSelf()) {
            return;
        }
        for (const auto& c : o.components()) {
            if (!c->enabled()) {
                continue;
            }
            if (const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(c.get())) {
                addShape(o, *mesh);
            } else if (const auto* system = dynamic_cast<const engine::ParticleSystem*>(c.get())) {
                addParticles(o, *system);
            } else if (const auto* camera = dynamic_cast<const engine::Camera*>(c.get())) {
                takeCamera(o, *camera);
            } else if (const auto* light = dynamic_cast<const engine::Light*>(c.get())) {
                takeLight(o, *light);
            }
        }
        for (const auto& child : o.children()) {
            visit(*child);
        }
    }

    void finish() {
        for (auto& [key, batch] : batches_) {
            (batch.colour.a < 1.0f ? out_.transparent : out_.opaque).push_back(std::move(batch));
        }
    }

private:
    void addShape(const engine::GameObject& o, const engine::MeshRenderer& mesh) {
        if (!mesh.material) {
            return;
        }
        const engine::Mesh* drawn = mesh.drawnMesh();
        const engine::Mesh& geometry = drawn != nullptr ? *drawn : ShapeMeshes::of(mesh.shape);
        MeshBatch& batch = batches_[{&geometry, mesh.material.get()}];
        if (batch.models.empty()) {
            batch.mesh = &geometry;
            batch.version = mesh.hasOwnMesh() ? mesh.meshVersion() : 0;
            batch.cullBackFaces = drawn != nullptr || ShapeMeshes::closed(mesh.shape);
            batch.material = mesh.material.get();
            batch.colour = mesh.material->colour();
        }
        batch.models.push_back(
            glm::scale(glm::translate(worldMatrix(o), vec(mesh.centre)), vec(mesh.size)));
    }

    void addParticles(const engine::GameObject& o, const engine::ParticleSystem& system) {
        const glm::vec3 origin = vec(o.position());
        const float lifetime = system.lifetime > 0 ? system.lifetime : 1.0f;
        const engine::Colour c = system.colour;
        system.forEachParticle([&](double age, double birth) {
            const float life = std::clamp(static_cast<float>(age) / lifetime, 0.0f, 1.0f);
            const float a = static_cast<float>(age);
            const glm::vec3 drift{jitter(birth, 1) - 0.5f, 0, jitter(birth, 2) - 0.5f};
            ParticleQuad q;
            q.centre = origin + drift * (0.3f + a * system.speed * 0.6f) +
                       glm::vec3{0, a * system.speed, 0};
            q.size = system.size * (1.0f + life);
            // Full colour for the first half of its life, then fading out.
            q.colour = {c.r, c.g, c.b, c.a * std::min(1.0f, 2.0f * (1.0f - life))};
            out_.particles.push_back(q);
        });
    }

    void takeCamera(const engine::GameObject& o, const engine::Camera& camera) {
        if (out_.hasCamera) {
            return;
        }
        out_.hasCamera = true;
        CameraView& v = out_.camera;
        v.position = vec(o.position());
        v.rotation = rotationMatrix(o.rotation());
        v.fieldOfView = camera.fieldOfView;
        v.nearPlane = camera.nearPlane;
        v.farPlane = camera.farPlane;
        v.background = camera.background;
        v.fogDistance = camera.fogDistance;
    }

    void takeLight(const engine::GameObject& o, const engine::Light& light) {
        if (hasLight_) {
            return;
        }
        hasLight_ = true;
        const glm::vec3 colour{light.colour.r, light.colour.g, light.colour.b};
        out_.light.direction = glm::normalize(vec(o.rotation() * engine::Vector3{0, 0, 1}));
        out_.light.colour = colour * light.intensity;
        out_.light.ambient = {light.ambient.r, light.ambient.g, light.ambient.b};
        out_.light.groundAmbient = {light.groundAmbient.r, light.groundAmbient.g,
                                    light.groundAmbient.b};
        out_.light.shadows = light.shadows;
    }

    SceneDrawList& out_;
    std::map<std::pair<const engine::Mesh*, const engine::Material*>, MeshBatch> batches_;
    bool hasLight_ = false;
};

} // namespace

glm::mat4 CameraView::view() const {
    return glm::transpose(rotation) * glm::translate(glm::mat4(1.0f), -position);
}

glm::mat4 CameraView::projection(float aspect) const {
    // The field of view spans the picture's short side: a portrait window sees as far to the
    // sides as a landscape one sees up and down.
    float vertical = glm::radians(fieldOfView);
    if (aspect > 0 && aspect < 1) {
        vertical = 2 * std::atan(std::tan(vertical / 2) / aspect);
    }
    return glm::perspectiveLH_NO(vertical, aspect, nearPlane, farPlane);
}

SceneDrawList SceneDrawList::read(const engine::Engine& engine) {
    SceneDrawList list;
    Reader reader(list);
    for (const auto& root : engine.scenes().activeScene().roots()) {
        reader.visit(*root);
    }
    reader.finish();
    return list;
}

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
