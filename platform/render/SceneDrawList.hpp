#pragma once

#include "platform/engine/Colour.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/MeshRenderer.hpp"

#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {
class Engine;
class Material;
class Scene;
} // namespace engine

namespace render {

/// Every object of one mesh (a model's or a shape's) and one material: drawn together, in one
/// call.
struct MeshBatch {
    const engine::Mesh* mesh = nullptr;
    /// The mesh's version (MeshRenderer::meshVersion), 0 for a shared one.
    std::uint64_t version = 0;
    /// Closed and opaque: its back faces may be culled.
    bool cullBackFaces = true;
    const engine::Material* material = nullptr;
    engine::Colour colour;
    /// Local shape to world, one per object.
    std::vector<glm::mat4> models;
};

/// One live particle as a renderer shows it: a square facing the camera.
struct ParticleQuad {
    glm::vec3 centre{};
    float size = 0;
    glm::vec4 colour{};
};

/// The view: the camera's place, orientation and lens.
struct CameraView {
    glm::vec3 position{0, 1, -10};
    glm::mat4 rotation{1.0f}; ///< the camera's world rotation
    float fieldOfView = 60;
    float nearPlane = 0.3f;
    float farPlane = 1000;
    engine::Colour background{0.53f, 0.72f, 0.90f, 1};
    float fogDistance = 0;  ///< see engine::Camera
    float portraitLift = 0; ///< see engine::Camera
    /// World to view, with +Z forward, +Y up and +X to the right.
    glm::mat4 view() const;
    /// View to clip space for a picture of that aspect (width / height); `fieldOfView` spans
    /// the picture's short side; a portrait picture is lifted by `portraitLift`.
    glm::mat4 projection(float aspect) const;
};

struct DirectionalLight {
    glm::vec3 direction = glm::normalize(glm::vec3{-0.3f, -1.0f, 0.5f}); ///< where it shines
    glm::vec3 colour{1, 1, 1};
    glm::vec3 ambient{0.35f, 0.35f, 0.4f};       ///< from the sky
    glm::vec3 groundAmbient{0.2f, 0.18f, 0.16f}; ///< from the ground
    bool shadows = true;
};

/// What the active scene of an engine shows, read after a frame without changing anything:
/// the meshes and shapes of its MeshRenderers grouped by mesh and material, the live particles, the
/// first active Camera and Light (first in the scene's tree order). Objects switched off (in the
/// hierarchy), destroyed objects and disabled components show nothing; a MeshRenderer without a
/// material shows nothing.
struct SceneDrawList {
    std::vector<MeshBatch> opaque;
    /// Batches whose material colour is see-through (alpha below 1), drawn after the rest.
    std::vector<MeshBatch> transparent;
    std::vector<ParticleQuad> particles;
    CameraView camera;
    DirectionalLight light;
    bool hasCamera = false;

    /// Reads `engine`'s active scene once (a SceneDrawCache keeps it between frames).
    static SceneDrawList read(const engine::Engine& engine);
    /// Shapes drawn, over all batches.
    std::size_t shapeCount() const;
};

/// The draw list of an engine's active scene, kept from frame to frame. It finds what to draw
/// in the engine's Renderables, not by walking the scene; it sorts the mesh renderers into
/// batches again only when one joined or left (switched on or off, made or destroyed) or changed
/// its mesh or material, or its material turned see-through or back, and otherwise only places
/// again the objects whose world pose changed (and takes the materials' colours and the dented
/// meshes' versions anew). Particles, camera and light are read every frame.
class SceneDrawCache {
public:
    /// The list as `engine`'s active scene is now; valid until the next call.
    const SceneDrawList& read(const engine::Engine& engine);
    /// How many times the batches were sorted anew.
    std::uint64_t sorts() const { return sorts_; }

private:
    /// A listed mesh renderer and what it was batched and placed with.
    struct Slot {
        const engine::MeshRenderer* renderer = nullptr;
        const engine::Mesh* geometry = nullptr;
        const engine::Material* material = nullptr;
        bool seeThrough = false;
        std::uint32_t worldVersion = 0;
        engine::Vector3 size, centre;
        std::size_t batch = 0, index = 0;
    };
    void sort(const engine::Engine& engine);
    /// Brings the batches up to date; false when they must be sorted anew.
    bool refresh();
    void readParticles(const engine::Engine& engine);
    void readCameraAndLight(const engine::Engine& engine);

    SceneDrawList list_;
    std::vector<Slot> slots_;
    const engine::Scene* scene_ = nullptr;
    std::uint64_t meshChanges_ = 0;
    std::uint64_t sorts_ = 0;
};

} // namespace render
