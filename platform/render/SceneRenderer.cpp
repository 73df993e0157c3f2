/*
 * Draws a SceneDrawList with OpenGL in three passes: depth from the light, then the lit meshes
 * (opaque before see-through), then the particles. The work starts in render, where plan sorts
 * each batch's objects by visibility and detail level into three draw lists that the passes then
 * consume. Those lists point into the draw list, so it must stay unchanged until render returns.
 * Mesh passes share one instance buffer, refilled before each draw, and the vertex locations are
 * common to the lit and depth programs. With multisampling the picture goes to a framebuffer of
 * its own and is resolved at the end into the one bound when render was called.
 */
#include "platform/render/SceneRenderer.hpp"

#include "platform/engine/Assets.hpp"
#include "platform/render/Gl.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <utility>
#include <vector>

namespace render {

namespace {

// The model matrices' columns hold the object's scale: dividing the normal by their squared
// lengths before turning it is the inverse transpose of a rotation and a scale, without an
// inverse per vertex.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
uniform mat4 viewProjection;
uniform mat4 lightViewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 lightSpace;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    vec3 scale2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                       dot(model[2].xyz, model[2].xyz));
    worldNormal = mat3(model) * (normal / max(scale2, vec3(1e-8)));
    lightSpace = lightViewProjection * world;
    gl_Position = viewProjection * world;
}
)";

// Colours are raised to 2.2 before the lighting sums and brought back by 1/2.2 at the end, so the
// adding happens in linear light. Shadow is the mean of four lookups half a texel around the
// point; points outside the map count as lit. With strength 0.85 and all four lookups dark, mix(1,
// 0, 0.85) leaves 0.15 of the direct light, and the ambient part is untouched.
constexpr const char* kLitFragment = R"(
in vec3 worldPosition;
in vec3 worldNormal;
in vec4 lightSpace;
uniform vec4 colour;
uniform float gloss;
uniform vec3 lightDirection;
uniform vec3 lightColour;
uniform vec3 skyAmbient;
uniform vec3 groundAmbient;
uniform vec3 cameraPosition;
uniform vec3 fogColour;
uniform float fogDensity;
uniform sampler2DShadow shadowMap;
uniform float shadowTexel;
uniform float shadowStrength;
uniform sampler2D surface;
uniform float surfaceScale; // pictures a metre; 0 for a plain colour
out vec4 fragment;

vec3 linear(vec3 c) { return pow(c, vec3(2.2)); }

float lightReaching() {
    vec3 p = lightSpace.xyz / lightSpace.w * 0.5 + 0.5;
    if (shadowStrength <= 0.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 ||
        p.z >= 1.0) {
        return 1.0;
    }
    float z = p.z - 0.0015;
    float sum = texture(shadowMap, vec3(p.xy + vec2(-0.5, -0.5) * shadowTexel, z)) +
                texture(shadowMap, vec3(p.xy + vec2(0.5, -0.5) * shadowTexel, z)) +
                texture(shadowMap, vec3(p.xy + vec2(-0.5, 0.5) * shadowTexel, z)) +
                texture(shadowMap, vec3(p.xy + vec2(0.5, 0.5) * shadowTexel, z));
    return mix(1.0, sum * 0.25, shadowStrength);
}

void main() {
    vec3 n = normalize(worldNormal);
    if (!gl_FrontFacing) {
        n = -n; // a plane seen from below
    }
    vec3 toLight = -lightDirection;
    vec3 toEye = normalize(cameraPosition - worldPosition);
    float facing = max(dot(n, toLight), 0.0);
    float lit = facing > 0.0 ? lightReaching() : 0.0;
    vec3 ambient = mix(linear(groundAmbient), linear(skyAmbient), n.y * 0.5 + 0.5);
    vec3 halfway = normalize(toLight + toEye);
    float shine = gloss * pow(max(dot(n, halfway), 0.0), 40.0) * lit;
    vec3 light = linear(lightColour);
    vec3 albedo = linear(colour.rgb);
    if (surfaceScale > 0.0) {
        // The picture laid along the face's main plane: the ground's across x and z, a wall's
        // along it and up.
        vec3 a = abs(n);
        vec2 along = a.y >= a.x && a.y >= a.z ? worldPosition.xz
                   : a.x >= a.z               ? worldPosition.zy
                                              : worldPosition.xy;
        albedo *= linear(texture(surface, along * surfaceScale).rgb);
    }
    vec3 shaded = albedo * (ambient + light * facing * lit) + light * shine;
    float d = length(cameraPosition - worldPosition) * fogDensity;
    shaded = mix(shaded, linear(fogColour), 1.0 - exp2(-d * d));
    fragment = vec4(pow(shaded, vec3(1.0 / 2.2)), colour.a);
}
)";

// Position at 0 and model at 2, the same locations as in the lit program, so a mesh's one vertex
// array serves both passes.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 2) in mat4 model;
uniform mat4 viewProjection;
void main() { gl_Position = viewProjection * (model * vec4(position, 1.0)); }
)";

// The colour written here goes nowhere: the shadow framebuffer has no colour buffer, and only the
// depth is kept.
constexpr const char* kDepthFragment = R"(
out vec4 fragment;
void main() { fragment = vec4(1.0); }
)";

// The square has no vertex data: gl_VertexID 0 to 3 picks a corner, in the order a triangle strip
// needs, while centre, size and colour advance once per particle. Moving along the camera's right
// and up axes keeps the square facing it.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 centre;
layout(location = 1) in float size;
layout(location = 2) in vec4 colour;
uniform mat4 viewProjection;
uniform vec3 cameraRight;
uniform vec3 cameraUp;
out vec4 particleColour;
out vec2 corner;
void main() {
    vec2 corners[4] = vec2[](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));
    corner = corners[gl_VertexID];
    vec3 world = centre + (cameraRight * corner.x + cameraUp * corner.y) * size;
    gl_Position = viewProjection * vec4(world, 1.0);
    particleColour = colour;
}
)";

// Makes a soft disc out of the square: full strength up to 0.3 from the centre, fading to nothing
// at 0.5, the middle of an edge. The corners lie about 0.71 away and are discarded.
constexpr const char* kParticleFragment = R"(
in vec4 particleColour;
in vec2 corner;
out vec4 fragment;
void main() {
    float fade = 1.0 - smoothstep(0.3, 0.5, length(corner));
    if (fade <= 0.0) discard;
    fragment = vec4(particleColour.rgb, particleColour.a * fade);
}
)";

/// How much a material shines: the car paint and glass a little, the rest hardly.
float glossOf(const MeshBatch& batch) {
    // Only the alpha of the batch's colour decides: 0.5 gives 0.9, a full 1 gives 0.25.
    return batch.colour.a < 1.0f ? 0.9f : 0.25f;
}

glm::vec3 vec(engine::Vector3 v) {
    return {v.x, v.y, v.z};
}

/// The six planes of a view's box (a frustum, or a light's box), to tell what it sees.
class Frustum {
public:
    // A point is inside when its clip coordinates satisfy -w <= x, y, z <= w. Each inequality is a
    // plane made of the matrix's last row plus or minus another row, with its normal pointing
    // inwards. The depth range must therefore be -1 to 1, as in shadowViewProjection's orthoLH_NO.
    explicit Frustum(const glm::mat4& viewProjection) {
        const glm::mat4 m = glm::transpose(viewProjection); // its rows as columns
        for (int axis = 0; axis < 3; ++axis) {
            planes_[static_cast<std::size_t>(2 * axis)] = m[3] + m[axis];
            planes_[static_cast<std::size_t>(2 * axis + 1)] = m[3] - m[axis];
        }
        // Unit normals turn the plane equation into a distance in world units, which sees compares
        // with a radius.
        for (glm::vec4& p : planes_) {
            p /= glm::length(glm::vec3(p));
        }
    }
    /// Whether any of the sphere may be inside.
    bool sees(const glm::vec3& centre, float radius) const {
        // A sphere is dropped only when it lies wholly behind one plane: at distance -2 a radius
        // of 3 stays and a radius of 1 goes. One just outside a corner may still pass, which costs
        // a draw but never loses a visible object.
        return std::all_of(planes_.begin(), planes_.end(), [&](const glm::vec4& p) {
            return glm::dot(glm::vec3(p), centre) + p.w >= -radius;
        });
    }

private:
    std::array<glm::vec4, 6> planes_{};
};

// Returns the name so that a buffer can be made inside an initializer list.
GLuint newBuffer() {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    return buffer;
}

/// The colour framebuffer bound when `render` was called, to draw or resolve into.
GLint boundFramebuffer() {
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    return framebuffer;
}

/// The colour format of the framebuffer bound for drawing. OpenGL ES resolves multisamples only
/// into a buffer of the very format sampled, and a browser's canvas has no alpha.
GLenum boundColourFormat(int framebuffer) {
    // The query reads the framebuffer bound for drawing, so `framebuffer` must be that one; the
    // argument only picks the attachment's name, which differs for the default framebuffer.
    const GLenum buffer = framebuffer == 0 ? kDefaultColourBuffer : GL_COLOR_ATTACHMENT0;
    GLint kind = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, buffer,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &kind);
    GLint alphaBits = 8;
    // An attachment of kind GL_NONE has no alpha size to ask for; alphaBits then keeps its 8 and
    // the answer is GL_RGBA8.
    if (kind != GL_NONE) {
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, buffer,
                                              GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    }
    return alphaBits > 0 ? GL_RGBA8 : GL_RGB8;
}

} // namespace

// Needs a current OpenGL context, as programs, buffers and textures are made here. meshes_ takes
// instanceBuffer_, and members are initialized in the order of their declaration, so the buffer
// has to be declared first.
SceneRenderer::SceneRenderer(RenderSettings settings)
    : settings_(settings), lit_(kLitVertex, kLitFragment), depth_(kDepthVertex, kDepthFragment),
      particles_(kParticleVertex, kParticleFragment), instanceBuffer_(newBuffer()),
      meshes_(instanceBuffer_) {
    // Uniform locations are looked up once, not on each draw. They fill LitSlots by position, so
    // this order must follow the order of its members.
    const auto slot = [this](const char* name) { return lit_.uniform(name); };
    litSlots_ = {slot("viewProjection"), slot("lightViewProjection"), slot("colour"),
                 slot("gloss"),          slot("lightDirection"),      slot("lightColour"),
                 slot("skyAmbient"),     slot("groundAmbient"),       slot("cameraPosition"),
                 slot("fogColour"),      slot("fogDensity"),          slot("shadowMap"),
                 slot("shadowTexel"),    slot("shadowStrength"),      slot("surface"),
                 slot("surfaceScale")};
    depthViewProjection_ = depth_.uniform("viewProjection");
    particleSlots_ = {particles_.uniform("viewProjection"), particles_.uniform("cameraRight"),
                      particles_.uniform("cameraUp")};

    // glVertexAttribPointer records the buffer bound at that moment, so particleBuffer_ is bound
    // before the attributes are described. Later uploads may resize the buffer without describing
    // them again.
    glGenVertexArrays(1, &particleArray_);
    glBindVertexArray(particleArray_);
    particleBuffer_ = newBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // The stride is a whole ParticleQuad, which lets the particle vector be uploaded as it is.
    // Divisor 1 moves on once per instance, so all four corners read the same particle; the
    // locations match kParticleVertex.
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

    // With a size of 0 no map is made, and render takes a shadowFramebuffer_ of 0 to mean no
    // shadows.
    if (settings_.shadowMapSize > 0) {
        glGenTextures(1, &shadowTexture_);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, settings_.shadowMapSize,
                     settings_.shadowMapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // Together with the comparison mode below, linear filtering blends the results of the
        // depth tests of neighbouring texels, not the depths, which softens the shadow's edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // sampler2DShadow needs this mode: a lookup yields 1 where the point's depth is at most
        // the stored one, so 1 means lit.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_,
                               0);
        // The framebuffer holds depth alone, so drawing and reading of colour are both switched
        // off.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

// Deleting the name 0 does nothing in OpenGL, so the shadow and multisample objects need no test
// for having been made. The context must still be current.
SceneRenderer::~SceneRenderer() {
    glDeleteRenderbuffers(1, &sampleDepth_);
    glDeleteRenderbuffers(1, &sampleColour_);
    glDeleteFramebuffers(1, &sampleFramebuffer_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteVertexArrays(1, &particleArray_);
    glDeleteBuffers(1, &instanceBuffer_);
}

// Only sets flags that the next render reads; no texture or buffer is made or freed. Switching on
// has an effect only where the settings gave a shadow map size or more than one sample.
void SceneRenderer::setQuality(bool shadows, bool multisampling) {
    shadowsOn_ = shadows;
    multisamplingOn_ = multisampling;
}

// plan reads this for each object; when off, every object is drawn at level 0.
void SceneRenderer::setLevelOfDetail(bool on) {
    settings_.levelOfDetail = on;
}

// prepareTargets and render both ask this, and must get the same answer throughout one picture, or
// it would be drawn into one framebuffer and resolved from another.
bool SceneRenderer::multisampled() const {
    return settings_.samples > 1 && multisamplingOn_;
}

// Makes or resizes the multisampled framebuffer, and returns at once while size and target are as
// they were. The target counts because another one may have another colour format, which the
// resolve has to match.
void SceneRenderer::prepareTargets(int width, int height, int target) {
    if (!multisampled() ||
        (width == sampleWidth_ && height == sampleHeight_ && target == sampleTarget_)) {
        return;
    }
    // Read before sampleFramebuffer_ is bound below, since the query looks at whatever is bound
    // for drawing.
    const GLenum format = boundColourFormat(target);
    // The names are made once; a later change of size or format only gives the same renderbuffers
    // new storage.
    if (sampleFramebuffer_ == 0) {
        glGenFramebuffers(1, &sampleFramebuffer_);
        glGenRenderbuffers(1, &sampleColour_);
        glGenRenderbuffers(1, &sampleDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sampleColour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, settings_.samples, format, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sampleDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, settings_.samples, GL_DEPTH_COMPONENT24,
                                     width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sampleFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sampleColour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sampleDepth_);
    sampleWidth_ = width;
    sampleHeight_ = height;
    sampleTarget_ = target;
}

// Builds the light's box: 2 x reach on each side across the light, and from 0.5 to 4 x reach along
// it. It depends on the camera's place and heading, so it is worked out anew for each picture.
glm::mat4 SceneRenderer::shadowViewProjection(const SceneDrawList& scene) const {
    const glm::vec3 direction = glm::normalize(scene.light.direction);
    // The square the shadows cover, centred a little ahead of the camera and snapped to whole
    // texels of the map, so that shadows do not shimmer as the camera moves.
    const glm::vec3 forward = glm::vec3(scene.camera.rotation[2]);
    const float reach = settings_.shadowReach;
    glm::vec3 focus = scene.camera.position + glm::vec3(forward.x, 0, forward.z) * (reach * 0.5f);
    // lookAt needs an up vector that is not parallel to the view direction; for a light shining
    // almost straight down or up, Z takes the place of Y.
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // This first view stands at the origin and serves only to express the focus in the light's
    // axes. Its grid stays put while the camera moves, which is what makes the snapping work.
    glm::mat4 view = glm::lookAtLH(glm::vec3(0), direction, up);
    // The world size of one texel: a reach of 64 on a map of 1024 gives 128 / 1024 = 0.125, and a
    // focus at x = 10.3 is snapped to 82 x 0.125 = 10.25.
    const float texel = 2 * reach / static_cast<float>(settings_.shadowMapSize);
    glm::vec4 f = view * glm::vec4(focus, 1);
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    focus = glm::vec3(glm::inverse(view) * f);
    // The eye sits 2 x reach back from the focus, so the box extends that far behind it and nearly
    // as far towards the light, taking in casters above the ground shown. The direction is
    // unchanged, so the snapping still holds.
    view = glm::lookAtLH(focus - direction * (reach * 2), focus, up);
    return glm::orthoLH_NO(-reach, reach, -reach, reach, 0.5f, reach * 4) * view;
}

// Fills the three draw lists in one walk over the batches. An object may land in the picture's
// list, the shadow list, both or neither. `light` is null when there are no shadows, and the
// shadow list then stays empty.
void SceneRenderer::plan(const SceneDrawList& scene, const glm::mat4& viewProjection,
                         float pixelsAtUnit, const glm::mat4* light) {
    const Frustum camera(viewProjection);
    // The identity only fills the place when there is no light; the test below checks `light`
    // before asking this frustum.
    const Frustum lit(light != nullptr ? *light : glm::mat4(1));
    const glm::vec3 eye = scene.camera.position;
    shadowDraws_.clear();
    opaqueDraws_.clear();
    seeThroughDraws_.clear();
    // Runs on through both lists and also counts batches that nothing is drawn from, so that
    // batchIndex x kDetailLevels + level is unique. With three levels, batch 2 at level 1 is pair
    // 7; render sizes its table to match.
    std::size_t batchIndex = 0;
    for (const auto* batches : {&scene.opaque, &scene.transparent}) {
        const bool seeThrough = batches == &scene.transparent;
        for (const MeshBatch& batch : *batches) {
            const MeshLevels::Levels& levels = levels_.of(*batch.mesh, batch.version);
            // Every level is passed to keep, even those not drawn this time, ahead of the collect
            // at the end of render.
            for (const engine::Mesh* mesh : levels.meshes) {
                meshes_.keep(*mesh);
            }
            // Where this batch's draw of each level is in its list, once it has one.
            std::array<int, kDetailLevels> inSight{-1, -1, -1}, casting{-1, -1, -1};
            // Opens a Draw for a level at its first object and appends later ones to it, so a Draw
            // never has an empty list of models. It remembers an index because the vector may move
            // as it grows. Each level needs its own -1 above: an element without one would start
            // at 0, which looks like a valid index.
            const auto add = [&](std::vector<Draw>& draws, int& at, int level,
                                 const glm::mat4& model) {
                if (at < 0) {
                    at = static_cast<int>(draws.size());
                    const auto l = static_cast<std::size_t>(level);
                    draws.push_back({&batch, levels.meshes[l], batchIndex * kDetailLevels + l, {}});
                }
                draws[static_cast<std::size_t>(at)].models.push_back(model);
            };
            for (const glm::mat4& model : batch.models) {
                const glm::vec3 centre = glm::vec3(model * glm::vec4(vec(levels.centre), 1));
                // The largest of the three axis scales keeps the sphere around the whole object:
                // scales of 1, 3 and 2 turn a radius of 0.5 into 1.5.
                const float scale =
                    std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                              glm::length(glm::vec3(model[2]))});
                const float radius = levels.radius * scale;
                const float distance = glm::distance(centre, eye);
                // An eye inside the sphere gets the finest level, which also keeps a distance of 0
                // out of the division. Otherwise the radius in pixels decides: radius 1 at
                // distance 20 with pixelsAtUnit 600 is 30 pixels.
                const int level = !settings_.levelOfDetail || distance <= radius
                                      ? 0
                                      : detailLevelFor(radius * pixelsAtUnit / distance);
                const auto l = static_cast<std::size_t>(level);
                if (camera.sees(centre, radius)) {
                    add(seeThrough ? seeThroughDraws_ : opaqueDraws_, inSight[l], level, model);
                }
                // Tested apart from the camera's view, since an object out of sight can throw a
                // shadow into it. The level is still the one chosen for the eye, so shadow and
                // shape come from the same mesh. See-through objects cast none.
                if (!seeThrough && light != nullptr && lit.sees(centre, radius)) {
                    add(shadowDraws_, casting[l], level, model);
                }
            }
            ++batchIndex;
        }
    }
}

// Leaves the shadow framebuffer, its viewport and the depth program in place; render sets its own
// afterwards.
void SceneRenderer::drawShadows(const glm::mat4& lightViewProjection, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, settings_.shadowMapSize, settings_.shadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    depth_.use();
    glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    // Pushes the stored depths a little away from the light, so that a surface does not shade
    // itself through rounding; the lit shader's 0.0015 helps to the same end.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    // Both sides cast, so an open mesh such as a plane throws a shadow whichever side faces the
    // light.
    glDisable(GL_CULL_FACE);
    for (const Draw& draw : shadowDraws_) {
        const int indices = drawInstances(draw);
        ++stats.drawCalls;
        stats.shadowTriangles += static_cast<std::size_t>(indices / 3) * draw.models.size();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws into the framebuffer bound by the caller and binds it again before returning. The steps
// depend on each other: plan fills the lists, the shadow map must be finished before the lit pass
// samples it, and blended things come after the opaque ones.
RenderStats SceneRenderer::render(const SceneDrawList& scene, int width, int height) {
    RenderStats stats;
    const GLint target = boundFramebuffer();
    // Set outright, since other drawing may have changed this state. The scissor test and the
    // depth mask also limit glClear: with the mask off, the old depths would survive it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    // A height of 0 gives an aspect of 1 and not a division by zero.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    const glm::mat4 projection = scene.camera.projection(aspect);
    const glm::mat4 viewProjection = projection * scene.camera.view();
    const bool shadows = shadowFramebuffer_ != 0 && shadowsOn_ && scene.light.shadows;
    const glm::mat4 lightViewProjection = shadows ? shadowViewProjection(scene) : glm::mat4(1);
    // Pixels on the picture of one metre seen from one metre away.
    const float pixelsAtUnit = projection[1][1] * static_cast<float>(height) * 0.5f;
    // pixelsAtUnit is half the picture's height times the lens's vertical scale: 800 pixels and a
    // scale of 1.5 give 600.
    plan(scene, viewProjection, pixelsAtUnit, shadows ? &lightViewProjection : nullptr);

    // Has to come before drawShadows, while the caller's framebuffer is still the one bound and
    // its format can be read.
    prepareTargets(width, height, target);
    if (shadows) {
        drawShadows(lightViewProjection, stats);
    }

    glBindFramebuffer(GL_FRAMEBUFFER,
                      multisampled() ? sampleFramebuffer_ : static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    const engine::Colour sky = scene.camera.background;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    lit_.use();
    const LitSlots& u = litSlots_;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(u.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
    // Normalized here because the shader uses the direction as it comes.
    glUniform3fv(u.lightDirection, 1, glm::value_ptr(glm::normalize(scene.light.direction)));
    glUniform3fv(u.lightColour, 1, glm::value_ptr(scene.light.colour));
    glUniform3fv(u.skyAmbient, 1, glm::value_ptr(scene.light.ambient));
    glUniform3fv(u.groundAmbient, 1, glm::value_ptr(scene.light.groundAmbient));
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(scene.camera.position));
    // Fog takes the colour the picture was cleared to, so distant objects melt into the
    // background.
    glUniform3f(u.fogColour, sky.r, sky.g, sky.b);
    // exp2(-(d x density)^2) is a half at the fog distance.
    glUniform1f(u.fogDensity,
                scene.camera.fogDistance > 0 ? 1.0f / scene.camera.fogDistance : 0.0f);
    // Shadow map on unit 0, surface picture on unit 1. drawBatch goes back to unit 0 after each
    // picture, so the shadow map stays bound through the whole pass.
    glUniform1i(u.shadowMap, 0);
    glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(std::max(settings_.shadowMapSize, 1)));
    glUniform1f(u.shadowStrength, shadows ? 0.85f : 0.0f);
    glUniform1i(u.surface, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);

    // An opaque closed mesh hides its own back faces: culling them halves the triangles the
    // rasterizer sets up without changing a pixel.
    glFrontFace(GL_CW);
    // The clockwise front chosen above also decides gl_FrontFacing, by which the shader turns
    // normals, even where culling is off.
    glCullFace(GL_BACK);
    for (const Draw& draw : opaqueDraws_) {
        if (draw.batch->cullBackFaces) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
        drawBatch(draw, stats);
    }
    // See-through meshes show their far side through the near one, and the far ones are drawn
    // first, each draw's objects far to near.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through meshes are still hidden by opaque ones in front of them, but write no depth, so
    // they do not cut out what is drawn after them.
    glDepthMask(GL_FALSE);
    const glm::vec3 eye = scene.camera.position;
    const auto distance = [&eye](const glm::mat4& m) {
        return glm::distance(glm::vec3(m[3]), eye);
    };
    // Sorting inside each draw comes first, because the next sort ranks a draw by its front
    // object, by then its farthest. Draws at distances {5, 30} and {12} become {30, 5}, then {12}.
    for (Draw& draw : seeThroughDraws_) {
        std::sort(
            draw.models.begin(), draw.models.end(),
            [&](const glm::mat4& a, const glm::mat4& b) { return distance(a) > distance(b); });
    }
    std::sort(seeThroughDraws_.begin(), seeThroughDraws_.end(), [&](const Draw& a, const Draw& b) {
        return distance(a.models.front()) > distance(b.models.front());
    });
    for (const Draw& draw : seeThroughDraws_) {
        drawBatch(draw, stats);
    }
    stats.shapes = scene.shapeCount();
    // Counts each batch and level once, even if it was drawn both into the shadow map and into the
    // picture.
    std::vector<bool> drawn((scene.opaque.size() + scene.transparent.size()) *
                            static_cast<std::size_t>(kDetailLevels));
    for (const auto* draws : {&shadowDraws_, &opaqueDraws_, &seeThroughDraws_}) {
        for (const Draw& draw : *draws) {
            stats.pairs += drawn[draw.pair] ? 0 : 1;
            drawn[draw.pair] = true;
        }
    }

    // Particles need the blending and the disabled depth writes still set from the see-through
    // pass, so they come before the state is put back. All of them make one draw call and one
    // pair.
    if (!scene.particles.empty()) {
        drawParticles(scene, viewProjection);
        ++stats.drawCalls;
        stats.particles = scene.particles.size();
        ++stats.pairs;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Resolves the samples into the caller's framebuffer. Both rectangles are equal because a
    // multisample resolve cannot scale; only colour is copied, not depth.
    if (multisampled()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sampleFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    meshes_.collect();
    levels_.collect();
    return stats;
}

// Draws all of a Draw's objects in one call with whichever program is in use, and returns the
// index count of one object for the statistics. The buffer's storage is replaced each time, so
// earlier draws keep the matrices they were issued with.
int SceneRenderer::drawInstances(const Draw& draw) {
    const int indices = meshes_.bind(*draw.mesh, draw.batch->version);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(draw.models.size() * sizeof(glm::mat4)),
                 draw.models.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(draw.models.size()));
    return indices;
}

// Expects lit_ to be in use, as it sets only what differs from batch to batch; the view, light and
// fog uniforms come from render.
void SceneRenderer::drawBatch(const Draw& draw, RenderStats& stats) {
    const LitSlots& u = litSlots_;
    const engine::Colour& c = draw.batch->colour;
    glUniform4f(u.colour, c.r, c.g, c.b, c.a);
    glUniform1f(u.gloss, glossOf(*draw.batch));
    const engine::Material* material = draw.batch->material;
    // Unit 1 before the lookup: a picture read for the first time is bound where it is made.
    glActiveTexture(GL_TEXTURE1);
    // Without a picture source, a material or a texture name the surface is 0, which sets
    // surfaceScale to 0 and makes the shader keep the plain colour.
    const unsigned surface =
        pictures_ != nullptr && material != nullptr && !material->texture().empty()
            ? pictures_->surface(material->texture())
            : 0;
    glBindTexture(GL_TEXTURE_2D, surface);
    glActiveTexture(GL_TEXTURE0);
    // textureSize is the length one picture covers, so a size of 4 gives 0.25 pictures a metre. It
    // is divided by only when there is a picture.
    glUniform1f(u.surfaceScale, surface != 0 ? 1.0f / material->textureSize() : 0.0f);
    const int indices = drawInstances(draw);
    ++stats.drawCalls;
    // Triangles of one object times the objects: 36 indices and 10 models add 120.
    stats.triangles += static_cast<std::size_t>(indices / 3) * draw.models.size();
}

// Relies on render for blending, depth state and a list that is not empty.
void SceneRenderer::drawParticles(const SceneDrawList& scene, const glm::mat4& viewProjection) {
    particles_.use();
    glUniformMatrix4fv(particleSlots_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The first two columns of the camera's rotation are its right and up axes in the world, along
    // which the shader spreads each square.
    const glm::vec3 right = glm::vec3(scene.camera.rotation[0]);
    const glm::vec3 up = glm::vec3(scene.camera.rotation[1]);
    glUniform3fv(particleSlots_.cameraRight, 1, glm::value_ptr(right));
    glUniform3fv(particleSlots_.cameraUp, 1, glm::value_ptr(up));
    glBindVertexArray(particleArray_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(scene.particles.size() * sizeof(ParticleQuad)),
                 scene.particles.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(scene.particles.size()));
}

} // namespace render
