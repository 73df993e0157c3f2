#include "platform/render/SceneRenderer.hpp"

#include "platform/render/Gl.hpp"

#include <cstdint>
#include <glm/gtc/type_ptr.hpp>

namespace render {

namespace {

constexpr const char* kShapeVertex = R"(layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
uniform mat4 viewProjection;
out vec3 worldNormal;
void main() {
    // Two matrix-vector products, not a matrix product per vertex.
    gl_Position = viewProjection * (model * vec4(position, 1.0));
    // The shapes' scales are along their own axes, where this keeps a face's normal on its
    // axis; the fragment shader normalizes it.
    worldNormal = mat3(model) * normal;
}
)";

constexpr const char* kShapeFragment = R"(in vec3 worldNormal;
uniform vec4 colour;
uniform vec3 lightDirection;
uniform vec3 lightColour;
uniform vec3 ambient;
out vec4 fragment;
void main() {
    vec3 n = normalize(worldNormal);
    float lit = max(dot(n, -lightDirection), 0.0);
    fragment = vec4(colour.rgb * (ambient + lightColour * lit), colour.a);
}
)";

constexpr const char* kParticleVertex = R"(layout(location = 0) in vec3 centre;
layout(location = 1) in float size;
layout(location = 2) in vec4 colour;
uniform mat4 viewProjection;
uniform vec3 cameraRight;
uniform vec3 cameraUp;
out vec4 particleColour;
out vec2 corner;
const vec2 corners[4] = vec2[](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));
void main() {
    corner = corners[gl_VertexID];
    vec3 world = centre + (cameraRight * corner.x + cameraUp * corner.y) * size;
    gl_Position = viewProjection * vec4(world, 1.0);
    particleColour = colour;
}
)";

constexpr const char* kParticleFragment = R"(in vec4 particleColour;
in vec2 corner;
out vec4 fragment;
void main() {
    float fade = 1.0 - smoothstep(0.3, 0.5, length(corner));
    if (fade <= 0.0) discard;
    fragment = vec4(particleColour.rgb, particleColour.a * fade);
}
)";

} // namespace

SceneRenderer::SceneRenderer()
    : shapes_(kShapeVertex, kShapeFragment), particles_(kParticleVertex, kParticleFragment) {
    glBindVertexArray(meshes_.vertexArray());
    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (int column = 0; column < 4; ++column) {
        const GLuint location = 2 + static_cast<GLuint>(column);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<const void*>(sizeof(glm::vec4) * column));
        glVertexAttribDivisor(location, 1);
    }

    glGenVertexArrays(1, &particleArray_);
    glBindVertexArray(particleArray_);
    glGenBuffers(1, &particleBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    const auto attribute = [](GLuint location, GLint count, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad),
                              reinterpret_cast<const void*>(offset));
        glVertexAttribDivisor(location, 1);
    };
    attribute(0, 3, offsetof(ParticleQuad, centre));
    attribute(1, 1, offsetof(ParticleQuad, size));
    attribute(2, 4, offsetof(ParticleQuad, colour));
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteVertexArrays(1, &particleArray_);
    glDeleteBuffers(1, &instanceBuffer_);
}

RenderStats SceneRenderer::render(const SceneDrawList& scene, int width, int height) {
    RenderStats stats;
    glViewport(0, 0, width, height);
    const engine::Colour sky = scene.camera.background;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);

    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    const glm::mat4 viewProjection = scene.camera.projection(aspect) * scene.camera.view();

    shapes_.use();
    glUniformMatrix4fv(shapes_.uniform("viewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3fv(shapes_.uniform("lightDirection"), 1, glm::value_ptr(scene.light.direction));
    glUniform3fv(shapes_.uniform("lightColour"), 1, glm::value_ptr(scene.light.colour));
    glUniform3fv(shapes_.uniform("ambient"), 1, glm::value_ptr(scene.light.ambient));
    glBindVertexArray(meshes_.vertexArray());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // An opaque closed shape hides its own back faces: culling them halves the triangles the
    // rasterizer sets up without changing a pixel.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    for (const ShapeBatch& batch : scene.opaque) {
        if (ShapeMeshes::closed(batch.shape)) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
        drawBatch(batch);
        ++stats.drawCalls;
    }
    // See-through shapes show their far side through the near one.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const ShapeBatch& batch : scene.transparent) {
        drawBatch(batch);
        ++stats.drawCalls;
    }
    stats.shapes = scene.shapeCount();

    if (!scene.particles.empty()) {
        drawParticles(scene, viewProjection);
        ++stats.drawCalls;
        stats.particles = scene.particles.size();
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return stats;
}

void SceneRenderer::drawBatch(const ShapeBatch& batch) {
    glUniform4f(shapes_.uniform("colour"), batch.colour.r, batch.colour.g, batch.colour.b,
                batch.colour.a);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.models.size() * sizeof(glm::mat4)),
                 batch.models.data(), GL_STREAM_DRAW);
    meshes_.draw(batch.shape, static_cast<int>(batch.models.size()));
}

void SceneRenderer::drawParticles(const SceneDrawList& scene, const glm::mat4& viewProjection) {
    particles_.use();
    glUniformMatrix4fv(particles_.uniform("viewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    const glm::vec3 right = glm::vec3(scene.camera.rotation[0]);
    const glm::vec3 up = glm::vec3(scene.camera.rotation[1]);
    glUniform3fv(particles_.uniform("cameraRight"), 1, glm::value_ptr(right));
    glUniform3fv(particles_.uniform("cameraUp"), 1, glm::value_ptr(up));
    glBindVertexArray(particleArray_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(scene.particles.size() * sizeof(ParticleQuad)),
                 scene.particles.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(scene.particles.size()));
}

} // namespace render
