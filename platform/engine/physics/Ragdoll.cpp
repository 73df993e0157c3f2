/*
 * Simulates a seated figure as capsules held together by cone-twist joints and copies the
 * simulated poses back onto game objects. Enabling builds the shapes, bodies and joints in the
 * current Bullet world, then makes the limb objects and writes the first poses. Each frame adds to
 * an awake timer, puts the whole figure to sleep once the time is up, and writes the poses again.
 * The parts remember the generation of the world they were built in, and the world is touched only
 * while that generation is still current. Bones, bodies and limb objects are matched by index
 * alone.
 */
#include "platform/engine/physics/Ragdoll.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/MeshRenderer.hpp"
#include "platform/engine/physics/Dynamics.hpp"
#include "platform/engine/physics/Rigidbody.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {

namespace {

/// One capsule of the figure: from `from` to `to` in the figure's space (metres, pelvis at the
/// origin, facing +Z), its radius and its share of the mass.
struct Bone {
    Vector3 from;
    Vector3 to;
    float radius;
    // Multiplied by the figure's mass: at 80 kg the chest's 0.30 makes a body of 24 kg.
    float share;
};

// Seated, hands forward on a wheel, feet down. Shares add up to 1.
constexpr std::array<Bone, 11> kBones{{
    {{0, -0.05f, 0}, {0, 0.15f, 0}, 0.13f, 0.16f},             // pelvis
    {{0, 0.2f, 0}, {0, 0.48f, 0}, 0.15f, 0.30f},               // chest
    {{0, 0.62f, 0}, {0, 0.74f, 0}, 0.1f, 0.08f},               // head
    {{-0.22f, 0.45f, 0}, {-0.22f, 0.3f, 0.25f}, 0.05f, 0.03f}, // upper arm, left
    {{0.22f, 0.45f, 0}, {0.22f, 0.3f, 0.25f}, 0.05f, 0.03f},
    {{-0.22f, 0.3f, 0.28f}, {-0.18f, 0.38f, 0.52f}, 0.045f, 0.02f}, // forearm
    {{0.22f, 0.3f, 0.28f}, {0.18f, 0.38f, 0.52f}, 0.045f, 0.02f},
    {{-0.1f, -0.05f, 0.08f}, {-0.1f, -0.05f, 0.45f}, 0.075f, 0.12f}, // thigh
    {{0.1f, -0.05f, 0.08f}, {0.1f, -0.05f, 0.45f}, 0.075f, 0.12f},
    {{-0.1f, -0.12f, 0.5f}, {-0.1f, -0.42f, 0.5f}, 0.055f, 0.06f}, // shin
    {{0.1f, -0.12f, 0.5f}, {0.1f, -0.42f, 0.5f}, 0.055f, 0.06f},
}};
constexpr std::size_t kChest = 1;
// The bones after the head are the ones that get limb objects, so reordering the table means
// changing these indices, the joints' and the limb numbering together.
constexpr std::size_t kHead = 2;

/// A joint between two bones at a point of the figure, the twist axis along `axis`, and how
/// far it swings and twists (radians).
struct Joint {
    // Both are indices into kBones.
    std::size_t parent;
    std::size_t child;
    Vector3 at;
    Vector3 axis;
    // Limits the swing about both axes across the twist axis, so the cone is round.
    float swing;
    float twist;
};

constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::array<Joint, 10> kJoints{{
    {0, 1, {0, 0.175f, 0}, {0, 1, 0}, kPi / 6, kPi / 8},      // waist
    {1, 2, {0, 0.55f, 0}, {0, 1, 0}, kPi / 4, kPi / 4},       // neck
    {1, 3, {-0.22f, 0.45f, 0}, {-1, 0, 0}, kPi / 2, kPi / 4}, // shoulders
    {1, 4, {0.22f, 0.45f, 0}, {1, 0, 0}, kPi / 2, kPi / 4},
    {3, 5, {-0.22f, 0.3f, 0.265f}, {0, 0, 1}, kPi / 3, kPi / 8}, // elbows
    {4, 6, {0.22f, 0.3f, 0.265f}, {0, 0, 1}, kPi / 3, kPi / 8},
    {0, 7, {-0.1f, -0.05f, 0.04f}, {0, 0, 1}, kPi / 3, kPi / 8}, // hips
    {0, 8, {0.1f, -0.05f, 0.04f}, {0, 0, 1}, kPi / 3, kPi / 8},
    {7, 9, {-0.1f, -0.085f, 0.5f}, {0, -1, 0}, kPi / 3, kPi / 16}, // knees
    {8, 10, {0.1f, -0.085f, 0.5f}, {0, -1, 0}, kPi / 3, kPi / 16},
}};

/// The rotation that takes `from` (a unit vector) onto `to` (a unit vector).
btQuaternion turning(const btVector3& from, const btVector3& to) {
    const btVector3 axis = from.cross(to);
    const float d = from.dot(to);
    // The cross product vanishes for parallel and for opposite vectors. Parallel ones need no
    // turn; opposite ones take a half turn about an axis square to `from`. A shin, +Y onto -Y,
    // turns by pi about -X; the X axis stands in when `from` lies along Z.
    if (axis.length2() < 1e-12f) {
        return d > 0 ? btQuaternion::getIdentity()
                     : btQuaternion(btVector3(0, 0, 1).cross(from).length2() > 1e-6f
                                        ? btVector3(0, 0, 1).cross(from).normalized()
                                        : btVector3(1, 0, 0),
                                    kPi);
    }
    // Rounding can push the dot product just past 1, where acos would give NaN.
    return btQuaternion(axis.normalized(), std::acos(std::clamp(d, -1.0f, 1.0f)));
}

} // namespace

namespace detail {

/// The figure's Bullet side, in the world of one scene load.
struct RagdollParts {
    const PhysicsWorld* physics = nullptr; // the engine's, which outlives every object
    std::uint64_t generation = 0;
    btDiscreteDynamicsWorld* world = nullptr;
    // Shared by all the bodies through their user pointers, so it must stay at one address while
    // they are in the world.
    BulletOwner owner;
    // Members are destroyed in reverse order: the joints go before the bodies they link, and the
    // bodies before their shapes.
    std::array<std::unique_ptr<btCapsuleShape>, kBones.size()> shapes;
    std::array<std::unique_ptr<btRigidBody>, kBones.size()> bodies;
    std::array<std::unique_ptr<btConeTwistConstraint>, kJoints.size()> joints;
};

} // namespace detail

Ragdoll::Ragdoll() = default;

Ragdoll::~Ragdoll() {
    // Takes the bodies out of the world before their memory goes; does nothing when the figure is
    // already disabled.
    onDisable();
}

bool Ragdoll::isSleeping() const {
    if (!parts_) {
        return false;
    }
    // One active body is enough to count as awake. DISABLE_DEACTIVATION counts as active, so a new
    // figure is awake until everyFrame puts it to sleep.
    for (const auto& b : parts_->bodies) {
        if (b->isActive()) {
            return false;
        }
    }
    return true;
}

void Ragdoll::onEnable() {
    if (parts_ || !gameObject().scene()) {
        return;
    }
    PhysicsWorld& physics = engine().physics();
    auto parts = std::make_unique<detail::RagdollParts>();
    parts->physics = &physics;
    parts->generation = physics.generation();
    parts->world = &physics.dynamics().world();
    GameObject& o = gameObject();
    // One owner and one serial for the whole figure: gatherContacts merges several bones touching
    // the same body into one contact. With a null body here, contacts with the ground or static
    // colliders are not reported.
    parts->owner = {&o, nullptr, physics.dynamics().nextSerial()};
    const Vector3 scale = o.lossyScale();
    // Only the y scale counts, the same in every direction; the floor keeps each bone's length
    // above zero, so its direction can be normalized.
    const float size = std::max(std::abs(scale.y), 1e-3f);
    const btTransform figure(detail::toBullet(o.rotation()), detail::toBullet(o.position()));
    const Rigidbody* carrier = carrierOf(o);
    const btVector3 launch =
        detail::toBullet(carrier != nullptr ? carrier->velocityBeforeStep() : Vector3{});
    const int group = static_cast<int>(1u << (static_cast<std::uint32_t>(o.layer()) & 31u));
    for (std::size_t i = 0; i < kBones.size(); ++i) {
        const Bone& bone = kBones[i];
        const btVector3 a = detail::toBullet(bone.from) * size;
        const btVector3 b = detail::toBullet(bone.to) * size;
        const float length = (b - a).length();
        // Bullet's capsule length runs between the centres of its round ends, as `from` and `to`
        // do; the chest at size 1 is 0.28 + 2 * 0.15 = 0.58 long overall.
        parts->shapes[i] = std::make_unique<btCapsuleShape>(bone.radius * size, length);
        // The floor keeps the mass above zero, which Bullet would take for a static body.
        const float m = std::max(mass, 0.1f) * bone.share;
        btVector3 inertia;
        parts->shapes[i]->calculateLocalInertia(m, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, parts->shapes[i].get(), inertia);
        // A Bullet capsule lies along its local Y axis, so the body is turned from +Y to the
        // bone's direction and centred halfway along it.
        info.m_startWorldTransform =
            figure * btTransform(turning({0, 1, 0}, (b - a).normalized()), (a + b) * 0.5f);
        info.m_linearDamping = 0.05f;
        info.m_angularDamping = 0.3f;
        info.m_friction = 0.8f;
        info.m_restitution = 0.05f;
        parts->bodies[i] = std::make_unique<btRigidBody>(info);
        parts->bodies[i]->setLinearVelocity(launch);
        parts->bodies[i]->setUserPointer(&parts->owner);
        // Awake until it is put to sleep: a figure never rests on its own.
        parts->bodies[i]->setActivationState(DISABLE_DEACTIVATION);
    }
    // Not against itself, nor against the car it sits in.
    for (std::size_t i = 0; i < kBones.size(); ++i) {
        for (std::size_t j = 0; j < kBones.size(); ++j) {
            if (i != j) {
                parts->bodies[i]->setIgnoreCollisionCheck(parts->bodies[j].get(), true);
            }
        }
        if (carrier != nullptr && carrier->bulletBody() != nullptr) {
            parts->bodies[i]->setIgnoreCollisionCheck(carrier->bulletBody(), true);
            carrier->bulletBody()->setIgnoreCollisionCheck(parts->bodies[i].get(), true);
        }
        // The mask names every layer, so the other side's mask decides whether the two meet. Each
        // body's ignore list is filled before it enters the world.
        parts->world->addRigidBody(parts->bodies[i].get(), group, btBroadphaseProxy::AllFilter);
    }
    for (std::size_t j = 0; j < kJoints.size(); ++j) {
        const Joint& joint = kJoints[j];
        btRigidBody& a = *parts->bodies[joint.parent];
        btRigidBody& b = *parts->bodies[joint.child];
        // The cone-twist joint twists about its frame's X axis, hence the turn from +X. This is a
        // world frame; each body gets it in its own space below, so both sides coincide at the
        // start.
        const btTransform at =
            figure * btTransform(turning({1, 0, 0}, detail::toBullet(joint.axis).normalized()),
                                 detail::toBullet(joint.at) * size);
        parts->joints[j] = std::make_unique<btConeTwistConstraint>(
            a, b, a.getWorldTransform().inverse() * at, b.getWorldTransform().inverse() * at);
        parts->joints[j]->setLimit(joint.swing, joint.swing, joint.twist);
        parts->world->addConstraint(parts->joints[j].get(), true);
    }
    // Must come before writePoses, which reads the bodies through `parts_`.
    parts_ = std::move(parts);
    awakeFor_ = 0;
    makeLimbObjects();
    writePoses();
}

void Ragdoll::onDisable() {
    if (!parts_) {
        return;
    }
    // A world of an earlier scene load is gone, and so is what was in it.
    if (parts_->physics->generation() == parts_->generation) {
        // Joints leave first, while both of their bodies are still in the world.
        for (auto& joint : parts_->joints) {
            parts_->world->removeConstraint(joint.get());
        }
        for (auto& body : parts_->bodies) {
            parts_->world->removeRigidBody(body.get());
        }
    }
    parts_.reset();
}

void Ragdoll::everyFrame() {
    if (!parts_ || engine().physics().generation() != parts_->generation) {
        return;
    }
    awakeFor_ += engine().time().deltaTime();
    // The timer is not reset when something wakes the figure later, so the next frame puts it back
    // to sleep.
    if (awakeFor_ >= sleepAfter && !isSleeping()) {
        for (auto& body : parts_->bodies) {
            body->setLinearVelocity({0, 0, 0});
            body->setAngularVelocity({0, 0, 0});
            // A plain setActivationState is ignored while the state is DISABLE_DEACTIVATION; only
            // the forced call gets past it.
            body->forceActivationState(ISLAND_SLEEPING);
            engine().physics().dynamics().updateBounds(*body);
        }
    }
    writePoses();
}

void Ragdoll::makeLimbObjects() {
    GameObject& o = gameObject();
    if (!head_) {
        head_ = o.findChild("Head");
    }
    // Limb objects outlive a disable, so enabling again reuses them.
    if (!limbs_.empty()) {
        return;
    }
    const MeshRenderer* look = o.getComponent<MeshRenderer>();
    const float size = std::max(std::abs(o.lossyScale().y), 1e-3f);
    // Bones 3 to 10 become Limb1 to Limb8; the pelvis gets no object of its own.
    for (std::size_t i = kHead + 1; i < kBones.size(); ++i) {
        GameObject& limb = engine().createObject("Limb" + std::to_string(i - kHead));
        limb.setParent(&o, false);
        limb.setLayer(o.layer());
        auto& mesh = limb.addComponent<MeshRenderer>();
        mesh.shape = MeshShape::Cylinder;
        if (look != nullptr) {
            mesh.material = look->material;
        }
        const Bone& bone = kBones[i];
        const float d = 2 * bone.radius * size;
        // The cylinder covers the capsule's round ends too: a thigh at size 1 is 0.37 + 0.15 =
        // 0.52 long and 0.15 wide.
        mesh.size = {d, distance(bone.from, bone.to) * size + d, d};
        limbs_.emplace_back(&limb);
    }
}

// Needs `parts_` to be set; both callers see to that.
void Ragdoll::writePoses() {
    const auto pose = [](GameObject& to, const btRigidBody& from) {
        const btTransform& t = from.getWorldTransform();
        to.setPosition(detail::fromBullet(t.getOrigin()));
        to.setRotation(detail::fromBullet(t.getRotation()));
    };
    // The chest carries the object, so its children follow; then each child takes its own.
    pose(gameObject(), *parts_->bodies[kChest]);
    if (GameObject* head = head_.get()) {
        pose(*head, *parts_->bodies[kHead]);
    }
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        if (GameObject* limb = limbs_[i].get()) {
            // Entry 0 is bone 3, the left upper arm. An entry whose object is gone is skipped but
            // keeps its place, so the others still match their bones.
            pose(*limb, *parts_->bodies[kHead + 1 + i]);
        }
    }
}

} // namespace engine
