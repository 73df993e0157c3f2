#pragma once

#include "platform/render/GlProgram.hpp"
#include "platform/render/GpuMeshes.hpp"
#include "platform/render/MeshLevels.hpp"
#include "platform/render/PictureTextures.hpp"
#include "platform/render/SceneDrawList.hpp"

#include <cstddef>
#include <glm/mat4x4.hpp>
#include <vector>

namespace render {

/// What one frame drew.
struct RenderStats {
    int drawCalls = 0; ///< the shadow pass's included
    /// The distinct meshes and materials drawn, in either pass; each level of detail of a mesh
    /// is a mesh of its own.
    std::size_t pairs = 0;
    std::size_t shapes = 0; ///< in the scene's list, those out of sight included
    std::size_t particles = 0;
    std::size_t triangles = 0;       ///< in the picture, not counting the shadow pass
    std::size_t shadowTriangles = 0; ///< in the shadow pass
};

/// How a SceneRenderer draws: the cost of the picture's quality.
struct RenderSettings {
    /// Samples a pixel for multisampling; 1 draws straight into the bound framebuffer.
    int samples = 4;
    /// Side of the shadow map, in texels; 0 casts no shadows.
    int shadowMapSize = 2048;
    /// Half the side, in metres, of the square around the view that shadows cover.
    float shadowReach = 45;
    /// Draws what is far or small with coarser meshes (in both passes); off, every object is
    /// drawn with its full mesh.
    bool levelOfDetail = true;
};

/// Draws a SceneDrawList into the framebuffer bound in the current OpenGL 3.3 core (or ES 3.0)
/// context: the sky, every batch of meshes in one instanced call a level of detail (each object
/// at the level its size on the picture asks for, and only the objects in sight), lit by the
/// directional light
/// (with its shadow map, drawn first from the light) and the sky and ground light, hazed by
/// distance toward the sky, shaded in linear light and written gamma-encoded; see-through
/// batches after the others, far ones first; the particles as squares facing the camera in one
/// more call. With multisampling it draws into a target of its own and resolves into the bound
/// framebuffer. Needs the context current for its whole life.
class SceneRenderer {
public:
    explicit SceneRenderer(RenderSettings settings = {});
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws into the viewport (0, 0, width, height) of the bound framebuffer.
    RenderStats render(const SceneDrawList& scene, int width, int height);
    /// Turns the shadow pass and multisampling off or back on from the next frame (the
    /// player's picture quality), within the settings the renderer was made with: one made
    /// without a shadow map or with one sample a pixel never gains them.
    void setQuality(bool shadows, bool multisampling);
    /// Turns the coarser meshes for far and small objects on or off from the next frame.
    void setLevelOfDetail(bool on);
    /// Where the pictures of the materials' textures come from (kept, not owned; it must
    /// outlive the renderer's draws). Without, every surface is its material's plain colour.
    void setPictures(PictureTextures* pictures) { pictures_ = pictures; }

private:
    struct LitSlots {
        int viewProjection, lightViewProjection, colour, gloss, lightDirection, lightColour,
            skyAmbient, groundAmbient, cameraPosition, fogColour, fogDensity, shadowMap,
            shadowTexel, shadowStrength, surface, surfaceScale;
    };
    struct ParticleSlots {
        int viewProjection, cameraRight, cameraUp;
    };
    /// The objects of one batch drawn at one level of detail in one pass.
    struct Draw {
        const MeshBatch* batch = nullptr;
        const engine::Mesh* mesh = nullptr; ///< the level's
        std::size_t pair = 0;               ///< the batch's index times the levels, plus the level
        std::vector<glm::mat4> models;
    };
    /// Makes the multisampled target match `target`, the framebuffer bound for drawing.
    void prepareTargets(int width, int height, int target);
    bool multisampled() const;
    glm::mat4 shadowViewProjection(const SceneDrawList& scene) const;
    /// Sorts the batches' objects into this frame's draws: those in sight of the camera, and
    /// those of opaque batches in the light's box when `light` is given.
    void plan(const SceneDrawList& scene, const glm::mat4& viewProjection, float pixelsAtUnit,
              const glm::mat4* light);
    void drawShadows(const glm::mat4& lightViewProjection, RenderStats& stats);
    void drawBatch(const Draw& draw, RenderStats& stats);
    /// Uploads the draw's objects and draws them; the index count drawn.
    int drawInstances(const Draw& draw);
    void drawParticles(const SceneDrawList& scene, const glm::mat4& viewProjection);

    RenderSettings settings_;
    GlProgram lit_;
    GlProgram depth_;
    GlProgram particles_;
    LitSlots litSlots_{};
    int depthViewProjection_ = -1;
    ParticleSlots particleSlots_{};
    unsigned instanceBuffer_ = 0;
    GpuMeshes meshes_;
    MeshLevels levels_;
    PictureTextures* pictures_ = nullptr;
    std::vector<Draw> shadowDraws_, opaqueDraws_, seeThroughDraws_;
    unsigned particleArray_ = 0, particleBuffer_ = 0;
    unsigned shadowFramebuffer_ = 0, shadowTexture_ = 0;
    bool shadowsOn_ = true, multisamplingOn_ = true;
    unsigned sampleFramebuffer_ = 0, sampleColour_ = 0, sampleDepth_ = 0;
    int sampleWidth_ = 0, sampleHeight_ = 0;
    int sampleTarget_ = -1; // the framebuffer whose colour format the samples have
};

} // namespace render
