#pragma once

#include "platform/render/GlProgram.hpp"
#include "platform/render/GpuMeshes.hpp"
#include "platform/render/SceneDrawList.hpp"

#include <cstddef>
#include <glm/mat4x4.hpp>

namespace render {

/// What one frame drew.
struct RenderStats {
    int drawCalls = 0; ///< the shadow pass's included
    std::size_t shapes = 0;
    std::size_t particles = 0;
    std::size_t triangles = 0; ///< in the picture, not counting the shadow pass
};

/// How a SceneRenderer draws: the cost of the picture's quality.
struct RenderSettings {
    /// Samples a pixel for multisampling; 1 draws straight into the bound framebuffer.
    int samples = 4;
    /// Side of the shadow map, in texels; 0 casts no shadows.
    int shadowMapSize = 2048;
    /// Half the side, in metres, of the square around the view that shadows cover.
    float shadowReach = 45;
};

/// Draws a SceneDrawList into the framebuffer bound in the current OpenGL 3.3 core (or ES 3.0)
/// context: the sky, every batch of meshes in one instanced call, lit by the directional light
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

private:
    struct LitSlots {
        int viewProjection, lightViewProjection, colour, gloss, lightDirection, lightColour,
            skyAmbient, groundAmbient, cameraPosition, fogColour, fogDensity, shadowMap,
            shadowTexel, shadowStrength;
    };
    struct ParticleSlots {
        int viewProjection, cameraRight, cameraUp;
    };
    /// Makes the multisampled target match `target`, the framebuffer bound for drawing.
    void prepareTargets(int width, int height, int target);
    bool multisampled() const;
    glm::mat4 drawShadows(const SceneDrawList& scene, RenderStats& stats);
    void drawBatch(const MeshBatch& batch, RenderStats& stats);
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
    unsigned particleArray_ = 0, particleBuffer_ = 0;
    unsigned shadowFramebuffer_ = 0, shadowTexture_ = 0;
    bool shadowsOn_ = true, multisamplingOn_ = true;
    unsigned sampleFramebuffer_ = 0, sampleColour_ = 0, sampleDepth_ = 0;
    int sampleWidth_ = 0, sampleHeight_ = 0;
    int sampleTarget_ = -1; // the framebuffer whose colour format the samples have
};

} // namespace render
