#pragma once

#include "platform/render/GlProgram.hpp"
#include "platform/render/SceneDrawList.hpp"
#include "platform/render/ShapeMeshes.hpp"

#include <cstddef>

namespace render {

/// What one frame drew.
struct RenderStats {
    int drawCalls = 0;
    std::size_t shapes = 0;
    std::size_t particles = 0;
};

/// Draws a SceneDrawList into the framebuffer bound in the current OpenGL 3.3 core context:
/// the sky, every batch of shapes in one instanced call (lit by the directional light and the
/// ambient light), see-through batches after the others, and the particles as squares facing
/// the camera, in one more call. Needs the context current for its whole life.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws into the viewport (0, 0, width, height) of the bound framebuffer.
    RenderStats render(const SceneDrawList& scene, int width, int height);

private:
    void drawBatch(const ShapeBatch& batch);
    void drawParticles(const SceneDrawList& scene, const glm::mat4& viewProjection);

    ShapeMeshes meshes_;
    GlProgram shapes_;
    GlProgram particles_;
    unsigned instanceBuffer_ = 0;
    unsigned particleArray_ = 0, particleBuffer_ = 0;
};

} // namespace render
