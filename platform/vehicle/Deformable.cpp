/*
 * Bends the mesh around a crash contact. Contacts of the body that carBodyOf finds go to dent,
 * which takes the hit into the mesh's own space, moves the vertices near it, holds each within
 * reach of its rest place and recomputes the normals last.
 */
#include "platform/vehicle/Deformable.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/physics/Rigidbody.hpp"
#include "platform/vehicle/CarBody.hpp"

#include <algorithm>

namespace vehicle {

namespace {

/// Component-wise a / b, for taking world lengths into a scaled mesh's space.
engine::Vector3 divided(engine::Vector3 a, engine::Vector3 b) {
    return {a.x / b.x, a.y / b.y, a.z / b.z};
}

} // namespace

void Deformable::onEnable() {
    auto* body = carBodyOf(gameObject());
    if (body == nullptr) {
        reportFault("no Rigidbody on its object or above it: its mesh is never dented");
        return;
    }
    contacts_ = body->onContact().connect([this](const engine::Contact& contact) {
        dent(contact.point, contact.normal, contact.impulse);
    });
}

void Deformable::onDisable() {
    contacts_.disconnect();
}

void Deformable::dent(engine::Vector3 worldPoint, engine::Vector3 worldNormal, float impulse) {
    if (impulse < minImpulse || radius <= 0 || maxDisplacement <= 0) {
        return;
    }
    auto* renderer = gameObject().getComponent<engine::MeshRenderer>();
    if (renderer == nullptr || !renderer->mesh) {
        reportFault("no MeshRenderer with a mesh on its object: nothing to dent");
        return;
    }
    const engine::GameObject& o = gameObject();
    // A mesh vertex p is drawn at position + rotation * (scale ⊙ (centre + size ⊙ p)).
    const engine::Vector3 k = engine::scaled(o.lossyScale(), renderer->size);
    if (k.x == 0 || k.y == 0 || k.z == 0) {
        return; // squashed flat: nothing to see of a dent
    }
    const engine::Quaternion toLocal = o.rotation().inverse();
    // Undoes the drawing formula from the outside in: position, rotation and object scale here,
    // then centre and size.
    const engine::Vector3 local = divided(toLocal * (worldPoint - o.position()), o.lossyScale());
    const engine::Vector3 at = divided(local - renderer->centre, renderer->size);
    // By default 5000 N·s gives 0.1 m, while 20000 would give 0.4 and is held to 0.25.
    const float depth = std::min(impulse * multiplier, maxDisplacement);
    const engine::Vector3 push = divided(toLocal * (worldNormal.normalized() * depth), k);

    // Asked before editMesh, which gives the renderer its own copy; the rest places must be taken
    // before any vertex moves.
    const bool fresh = !renderer->hasOwnMesh();
    engine::Mesh& mesh = *renderer->editMesh();
    if (fresh || rest_.size() != mesh.positions.size()) {
        rest_ = mesh.positions;
    }
    const float spread = std::clamp(noise, 0.0f, 1.0f);
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        engine::Vector3& p = mesh.positions[i];
        // Scaling by k makes this a length in world metres; the missing rotation does not change
        // it.
        const float d = engine::scaled(k, p - at).length();
        if (d >= radius) {
            continue;
        }
        // Smooth to zero at the rim, so the dent has no crease at its edge.
        const float t = 1 - (d / radius) * (d / radius);
        // Halfway to the rim t is 0.75 and the share 0.56, which a noise of 0.15 spreads over
        // about 0.48 to 0.65.
        const float share = t * t * (1 + spread * noise_.range(-1.0f, 1.0f));
        p += push * share;
        const engine::Vector3 moved = engine::scaled(k, p - rest_[i]);
        // Measured from the rest place, not the last one, so repeated dents cannot add up past the
        // limit.
        if (const float far = moved.length(); far > maxDisplacement) {
            p = rest_[i] + divided(moved * (maxDisplacement / far), k);
        }
    }
    mesh.recomputeNormals();
    ++dents_;
}

} // namespace vehicle
