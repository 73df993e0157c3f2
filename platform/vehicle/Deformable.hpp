#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/Event.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Random.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
struct Contact;
}

namespace vehicle {

/// Dents a car's body where it hits: each crash contact of the body (the Rigidbody on this
/// object or the nearest one above it) moves the vertices of this object's MeshRenderer mesh
/// that lie within `radius` of the contact point, inwards along the contact normal, and
/// recomputes the mesh's normals. The dent is deepest at the contact point and fades to
/// nothing at `radius`; its depth is impulse x `multiplier`, at most `maxDisplacement`, and no
/// vertex ever ends up further than `maxDisplacement` from where the model put it, however
/// many crashes it takes.
///
/// The dented mesh is the renderer's own copy (MeshRenderer::editMesh): engine state like a
/// position, seen by the scene hash and drawn by the window. Distances are world metres,
/// whatever the object's scale. The noise comes from the component's own generator, with the
/// same seed in every run, so that the same crashes dent the same way and a dent never changes
/// the game's own random draws.
class Deformable : public engine::Component {
public:
    std::string_view typeName() const override { return "Deformable"; }

    // Configured. Read at each contact.
    /// The least contact impulse that dents, in N·s; weaker contacts leave the mesh alone.
    float minImpulse = 1000;
    /// Dent depth per N·s of impulse, in metres.
    float multiplier = 0.00002f;
    /// How far from the contact point vertices move, in metres.
    float radius = 0.6f;
    /// The deepest a dent goes, and the furthest a vertex moves over all dents, in metres.
    float maxDisplacement = 0.25f;
    /// Each vertex's share of a dent varies by up to this fraction, up or down (0..1).
    float noise = 0.15f;

    /// The dents made so far.
    std::size_t dentCount() const { return dents_; }
    /// Dents the mesh as a crash contact at `worldPoint`, with `worldNormal` pointing into the
    /// body, and that impulse would (the minimum impulse applies). Contacts of the body come
    /// here; a test or a script may call it too.
    void dent(engine::Vector3 worldPoint, engine::Vector3 worldNormal, float impulse);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    engine::Random noise_{kNoiseSeed};
    static constexpr std::uint64_t kNoiseSeed = 0x44656e7473; // any fixed value
    /// Where the model put each vertex, kept at the first dent (the clamp measures from it).
    std::vector<engine::Vector3> rest_;
    std::size_t dents_ = 0;
    engine::Connection contacts_; // while enabled
};

} // namespace vehicle
