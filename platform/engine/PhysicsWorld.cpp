/*
 * Keeps two collision structures in step with the scene's objects: `world_`, which holds colliders
 * and yields trigger events, and the Bullet world behind `dynamics_`, which holds solid shapes and
 * bodies. The index of a collider's id in `world_` is also its place in `synced_`, so membership
 * is tested before a slot is read. Moves are found by comparing version numbers of an object's
 * world pose, and changes to a body's shape wait behind `shapeStale_` for the next `syncBodies`.
 * Trigger events and contacts are collected in vectors and handed to hooks at the end of `step`,
 * after both simulations have finished.
 */
#include "platform/engine/PhysicsWorld.hpp"

#include "platform/engine/Collider.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/physics/Dynamics.hpp"
#include "platform/engine/physics/Rigidbody.hpp"

#include <algorithm>

namespace engine {

/// A contact of the step, held by references that test false once a hook destroyed a side.
struct PhysicsWorld::PendingContact {
    Ref<GameObject> objectA, objectB;
    Ref<Rigidbody> bodyA, bodyB;
    // `dispatch` reads only the impulse, points and normal of this copy. Its `a` and `b` point to
    // owners stored with a body or static collider, which a hook frees by disabling that body or
    // collider.
    detail::PairContact pair;
};

// The special members are defined here because `solid` points to a BulletStatic, which the header
// only declares; destroying the pointer needs the full type.
PhysicsWorld::Synced::Synced() = default;
PhysicsWorld::Synced::Synced(Collider* c, const GameObject* o, std::uint32_t v)
    : collider(c), object(o), version(v) {}
PhysicsWorld::Synced::Synced(Synced&&) noexcept = default;
PhysicsWorld::Synced& PhysicsWorld::Synced::operator=(Synced&&) noexcept = default;
PhysicsWorld::Synced::~Synced() = default;

PhysicsWorld::PhysicsWorld() : dynamics_(std::make_unique<detail::Dynamics>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Takes the Bullet objects out while the dynamics world still exists, and leaves no collider
    // or body holding an id or Bullet object of this world.
    clear();
}

namespace {

// A Bullet object sits at the centre of its shape, not at its object's origin. The centre is in
// the object's axes with scale already applied, so only rotation is added: an unrotated object at
// (10, 0, 0) with centre (0, 1, 0) gives (10, 1, 0). `writeBackBodies` does the inverse.
btTransform poseOf(const GameObject& o, Vector3 centre) {
    const Quaternion r = o.rotation();
    return btTransform(detail::toBullet(r), detail::toBullet(o.position() + r * centre));
}

Rigidbody* bodyOf(const GameObject& o) {
    Rigidbody* body = o.getComponent<Rigidbody>();
    return body != nullptr && body->inWorld() ? body : nullptr;
}

/// True for an object whose own body rides on a carrier: its solid colliders wait for it.
bool rides(const GameObject& o) {
    // A disabled body does not hold its object's colliders back, even below a carrier.
    const Rigidbody* body = o.getComponent<Rigidbody>();
    return body != nullptr && body->enabled() && carrierOf(o) != nullptr;
}

/// The nearest hit of a ray, leaving out one object and the objects under it.
struct NearestOutside final : btCollisionWorld::ClosestRayResultCallback {
    NearestOutside(const btVector3& from, const btVector3& to, const GameObject* ignore)
        : ClosestRayResultCallback(from, to), ignore_(ignore) {}
    // Walks from the candidate's object up through its parents and drops it when `ignore_` is met:
    // with a car ignored, a wheel below it is dropped at the second turn. A null `ignore_` matches
    // nothing, as the loop ends before comparing null, and a candidate without an owner stays in.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) {
            return false;
        }
        const auto* owner = static_cast<const detail::BulletOwner*>(
            static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        for (const GameObject* o = owner != nullptr ? owner->object : nullptr; o != nullptr;
             o = o->parent()) {
            if (o == ignore_) {
                return false;
            }
        }
        return true;
    }
    const GameObject* ignore_;
};

template <class F> void forEachCollider(const GameObject& o, F f) {
    for (const auto& c : o.components()) {
        if (auto* collider = dynamic_cast<Collider*>(c.get())) {
            f(*collider);
        }
    }
}

} // namespace

// Puts the collider in `world_` and its slot, then gives it a solid side through `attachSolid`.
// Calling it again for a collider already in the world does nothing.
void PhysicsWorld::enable(Collider& c) {
    if (world_.contains(c.id_)) {
        return;
    }
    const GameObject& o = c.gameObject();
    if (!c.isTrigger && rides(o)) {
        return; // joins the world with its body, when the body comes loose
    }
    // The settings the world is about to receive; `syncColliders` acts only once `current()`
    // differs from them.
    c.applied_ = c.current();
    const std::uint32_t version = o.worldVersion();
    c.id_ = world_.add(c.collisionShape(), o.position(), o.rotation(), o.lossyScale(), c.isTrigger,
                       &c, o.layer(), c.contactLayers);
    world_.setOwner(c.id_, &o); // a volume does not report its own object's colliders
    // A new index of 4 with three slots grows the vector to five. Slots in between stay empty,
    // with a null collider, which the loops over `synced_` skip.
    if (synced_.size() <= c.id_.index) {
        synced_.resize(c.id_.index + 1);
    }
    synced_[c.id_.index] = Synced(&c, &o, version);
    attachSolid(synced_[c.id_.index]);
}

void PhysicsWorld::disable(Collider& c) {
    if (!world_.contains(c.id_)) {
        c.id_ = {}; // a destroyed object's collider that a step has taken out already
        return;
    }
    // The id must outlive this call: its index still finds the slot below, so it is cleared only
    // after the slot is emptied.
    world_.remove(c.id_);
    detachSolid(synced_[c.id_.index]);
    synced_[c.id_.index] = {};
    c.id_ = {};
    // Drained at once, while the leaving collider is still alive and its raw pointer in the events
    // can be turned into a shared one.
    queueRemovalExits();
}

void PhysicsWorld::queueRemovalExits() {
    world_.drainRemovalExits(drained_);
    for (const TriggerEvent& e : drained_) {
        auto* trigger = static_cast<Collider*>(e.triggerUserData);
        auto* other = static_cast<Collider*>(e.otherUserData);
        if (trigger == nullptr || other == nullptr) {
            continue;
        }
        queued_.push_back({std::static_pointer_cast<Collider>(trigger->shared_from_this()),
                           std::static_pointer_cast<Collider>(other->shared_from_this()),
                           trigger->gameObject().shared_from_this(),
                           other->gameObject().shared_from_this()});
    }
    drained_.clear();
}

// A trigger gets nothing here, a collider beside a body in the world only marks that body for a
// rebuild, and any other solid collider gets its own static Bullet object.
void PhysicsWorld::attachSolid(Synced& s) {
    Collider& c = *s.collider;
    if (c.isTrigger) {
        return;
    }
    if (Rigidbody* body = bodyOf(*s.object)) {
        body->shapeStale_ = true;
        return;
    }
    auto solid = std::make_unique<detail::BulletStatic>();
    // The null body makes `gatherContacts` count this side as neither awake nor listened to.
    solid->owner = {&c.gameObject(), nullptr, 0};
    // Also fills in `solid->centre`, which the pose below needs.
    solid->shape = detail::makeShape(c.collisionShape(), s.object->lossyScale(), solid->centre);
    solid->object.setCollisionShape(solid->shape.get());
    solid->object.setWorldTransform(poseOf(*s.object, solid->centre));
    solid->object.setFriction(0.8f);
    dynamics_->add(*solid, s.object->layer());
    // Only the pointer moves. The Bullet object keeps its heap address, so what `dynamics_` was
    // given stays valid when `synced_` grows.
    s.solid = std::move(solid);
}

void PhysicsWorld::detachSolid(Synced& s) {
    if (s.solid) {
        // Must leave the Bullet world before it is freed, or that world would keep a dangling
        // pointer.
        dynamics_->remove(*s.solid);
        s.solid.reset();
    } else if (s.collider != nullptr && !s.collider->isTrigger) {
        if (Rigidbody* body = bodyOf(*s.object)) {
            body->shapeStale_ = true;
        }
    }
}

// A body below a carrier is only listed as a rider; `releaseRiders` calls this again once it is
// loose. Any other body gets its Bullet side at once.
void PhysicsWorld::enable(Rigidbody& body) {
    if (body.bullet_) {
        return;
    }
    GameObject& o = body.gameObject();
    if (Rigidbody* carrier = carrierOf(o)) {
        if (std::none_of(riders_.begin(), riders_.end(),
                         [&](const Rider& r) { return r.body == &body; })) {
            riders_.push_back({&body, carrier});
        }
        // Its solid colliders leave the world with it (statics until now, say).
        forEachCollider(o, [this](Collider& c) {
            if (!c.isTrigger && world_.contains(c.id_)) {
                // The full disable, so volumes the collider was in still get their exits.
                disable(c);
            }
        });
        return;
    }
    // Made even for an object without solid colliders: `bullet_` says the body has entered, while
    // `bullet_->body` stays null until there is a shape.
    body.bullet_ = std::make_unique<detail::BulletBody>();
    body.bullet_->owner = {&o, &body, 0};
    // Its object's solid colliders stop being static: they are the body's shape now.
    forEachCollider(o, [&](Collider& c) {
        if (world_.contains(c.id_) && synced_[c.id_.index].solid) {
            dynamics_->remove(*synced_[c.id_.index].solid);
            synced_[c.id_.index].solid.reset();
        }
    });
    bodies_.push_back(&body);
    build(body);
    // Applied here and not in `build`, so a later rebuild keeps the state the body is in by then.
    if (body.startAsleep && body.bullet_->body) {
        body.bullet_->body->setActivationState(ISLAND_SLEEPING);
        dynamics_->updateBounds(*body.bullet_->body);
    }
}

void PhysicsWorld::disable(Rigidbody& body) {
    // Comes before the early return because a rider has no `bullet_`.
    std::erase_if(riders_, [&body](const Rider& r) { return r.body == &body; });
    if (!body.bullet_) {
        return;
    }
    if (body.bullet_->body) {
        dynamics_->remove(*body.bullet_);
    }
    // Gone before the colliders are attached again, so that `attachSolid` makes them static
    // instead of marking this body stale.
    body.bullet_.reset();
    std::erase(bodies_, &body);
    // A collider that stays on an active object is static again.
    const GameObject& o = body.gameObject();
    if (o.activeInHierarchy() && !o.isDestroyed()) {
        forEachCollider(o, [&](Collider& c) {
            if (world_.contains(c.id_)) {
                attachSolid(synced_[c.id_.index]);
            }
        });
    }
}

// Makes the Bullet body from the solid colliders that are in `world_`, replacing an earlier one.
// Velocity, spin and sleep are carried over, so a dynamic body that gains a collider in flight
// keeps flying.
void PhysicsWorld::build(Rigidbody& rb) {
    detail::BulletBody& b = *rb.bullet_;
    GameObject& o = rb.gameObject();
    btVector3 velocity(0, 0, 0);
    btVector3 spin(0, 0, 0);
    bool awake = true;
    if (b.body) {
        velocity = b.body->getLinearVelocity();
        spin = b.body->getAngularVelocity();
        awake = b.body->isActive();
        dynamics_->remove(b);
        b.body.reset();
    }
    b.children.clear();
    b.compound = std::make_unique<btCompoundShape>(false);
    // Cleared before the return for an empty shape; otherwise a body without colliders would be
    // rebuilt at every step.
    rb.shapeStale_ = false;

    b.scale = o.lossyScale();
    std::vector<Vector3> centres;
    forEachCollider(o, [&](Collider& c) {
        if (c.isTrigger || !world_.contains(c.id_)) {
            return;
        }
        Vector3 centre;
        b.children.push_back(detail::makeShape(c.collisionShape(), b.scale, centre));
        centres.push_back(centre);
    });
    if (b.children.empty()) {
        // A velocity read above is dropped here, so the body made later starts at rest.
        return; // no shape: no body until a collider comes
    }
    // The centre of mass: configured, or the middle of the colliders' bounds.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    // The box starts inside out, so the first child's bounds replace both corners.
    btVector3 hi = -lo;
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        btTransform at(btQuaternion::getIdentity(), detail::toBullet(centres[i]));
        btVector3 min, max;
        b.children[i]->getAabb(at, min, max);
        lo.setMin(min);
        hi.setMax(max);
    }
    // Bullet takes a body's origin as its centre of mass, so the children are shifted by minus
    // this centre. Children at x = 0 and x = 3 with bounds -1 to 1 and 1 to 5 give a centre of 2,
    // and sit at -2 and 1 in the compound.
    b.centre =
        rb.centreOfMass ? scaled(*rb.centreOfMass, b.scale) : detail::fromBullet((lo + hi) * 0.5f);
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        b.compound->addChildShape(
            btTransform(btQuaternion::getIdentity(), detail::toBullet(centres[i] - b.centre)),
            b.children[i].get());
    }
    float mass = rb.mass;
    // Written as a negation so that NaN is caught as well as zero and negative values. `rb.mass`
    // itself is left alone, so each rebuild reports it again.
    if (!(mass > 0)) {
        rb.reportFault("mass " + std::to_string(rb.mass) + " is not above zero; 1 kg is used");
        mass = 1;
    }
    b.kinematic = rb.isKinematic;
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        b.compound->calculateLocalInertia(mass, inertia);
    }
    // Zero mass tells Bullet that forces and impacts do not move the body, as a kinematic one
    // needs.
    btRigidBody::btRigidBodyConstructionInfo info(b.kinematic ? 0 : mass, nullptr, b.compound.get(),
                                                  inertia);
    info.m_startWorldTransform = poseOf(o, b.centre);
    info.m_linearDamping = std::clamp(rb.linearDamping, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(rb.angularDamping, 0.0f, 1.0f);
    info.m_friction = rb.friction;
    info.m_restitution = rb.restitution;
    b.body = std::make_unique<btRigidBody>(info);
    if (b.kinematic) {
        b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body never sleeps, so its pairs pass the awake test in `gatherContacts` even
        // when the other side is at rest.
        b.body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body->setLinearVelocity(velocity);
        b.body->setAngularVelocity(spin);
    }
    dynamics_->add(b, o.layer(), rb.collidesWith.bits);
    if (!awake) {
        b.body->setActivationState(ISLAND_SLEEPING);
        dynamics_->updateBounds(*b.body);
    }
    // The pose has just come from the object, so `syncBodies` must not take it for a move by game
    // code and wake the body.
    rb.version_ = o.worldVersion();
}

void PhysicsWorld::setGround(std::optional<float> height, GameObject* object) {
    dynamics_->setGround(height, object);
}

std::optional<RayHit> PhysicsWorld::raycast(Vector3 from, Vector3 to, const GameObject* ignore) {
    const btVector3 a = detail::toBullet(from), b = detail::toBullet(to);
    NearestOutside ray(a, b, ignore);
    dynamics_->world().rayTest(a, b, ray);
    if (!ray.hasHit()) {
        return std::nullopt;
    }
    const auto* owner =
        static_cast<const detail::BulletOwner*>(ray.m_collisionObject->getUserPointer());
    // The fraction is relative to the segment: a hit 5 units along a 20-unit segment gives 0.25. A
    // hit on something without an owner is still returned, with a null object.
    return RayHit{detail::fromBullet(ray.m_hitPointWorld),
                  static_cast<float>(ray.m_closestHitFraction),
                  owner != nullptr ? owner->object : nullptr};
}

void PhysicsWorld::clear() {
    world_.clear();
    for (Synced& s : synced_) {
        if (s.collider != nullptr) {
            // With its id reset, a later `disable` of this collider returns early instead of
            // reading a slot that no longer exists.
            s.collider->id_ = {};
        }
        if (s.solid) {
            dynamics_->remove(*s.solid);
        }
    }
    synced_.clear();
    for (Rigidbody* body : bodies_) {
        if (body->bullet_ && body->bullet_->body) {
            dynamics_->remove(*body->bullet_);
        }
        body->bullet_.reset();
    }
    bodies_.clear();
    riders_.clear();
    queued_.clear();
    contacts_.clear();
    dynamics_ = std::make_unique<detail::Dynamics>();
    ++generation_;
}

// Poses are written back before `syncColliders`, so the trigger pass sees where Bullet put the
// bodies in this same step. Contacts are copied before `dispatch`, whose hooks can free the owners
// they come from.
void PhysicsWorld::step() {
    constexpr double kStep = Time::fixedDeltaTime();
    syncBodies();
    dynamics_->step(kStep);
    writeBackBodies();
    syncColliders();
    world_.step(events_);
    gatherContacts();
    dispatch();
}

void PhysicsWorld::releaseRiders() {
    // The index advances only past riders that stay. When the second of three is released, the
    // third slides into its place and is looked at next.
    for (std::size_t i = 0; i < riders_.size();) {
        GameObject& o = riders_[i].body->gameObject();
        if (carrierOf(o) != nullptr) {
            ++i;
            continue;
        }
        // Loose: its solid colliders and then the body enter the world, moving as its former
        // carrier moves at its place.
        Rigidbody& body = *riders_[i].body;
        const Rigidbody* carrier = riders_[i].carrier.get();
        Vector3 velocity;
        // The carrier's velocity at the rider's place includes its spin: turning at 2 radians per
        // second with the rider 1.5 units off the axis adds 3 units per second. Without a carrier
        // or its Bullet body the rider starts at rest.
        if (const btRigidBody* c = carrier != nullptr ? carrier->bulletBody() : nullptr) {
            velocity = detail::fromBullet(c->getVelocityInLocalPoint(
                detail::toBullet(o.position()) - c->getCenterOfMassPosition()));
        }
        riders_.erase(riders_.begin() + static_cast<std::ptrdiff_t>(i));
        // Colliders go first, entering as statics; `enable(body)` then takes over those found in
        // `world_`. The other way round, `build` would find no solid collider and make no Bullet
        // body yet.
        forEachCollider(o, [this](Collider& c) {
            if (c.isActiveAndEnabled()) {
                enable(c);
            }
        });
        enable(body);
        body.setVelocity(velocity);
    }
}

void PhysicsWorld::syncBodies() {
    constexpr float kStep = static_cast<float>(Time::fixedDeltaTime());
    releaseRiders();
    for (Rigidbody* rb : bodies_) {
        detail::BulletBody& b = *rb->bullet_;
        const GameObject& o = rb->gameObject();
        if (rb->shapeStale_ || (b.body && !(o.lossyScale() == b.scale))) {
            build(*rb);
        }
        if (b.body) {
            rb->velocityBeforeStep_ = detail::fromBullet(b.body->getLinearVelocity());
        }
        // `writeBackBodies` and `build` store the version they leave behind, so a difference here
        // means that something else moved the object.
        if (!b.body || o.worldVersion() == rb->version_) {
            continue;
        }
        rb->version_ = o.worldVersion();
        const btTransform to = poseOf(o, b.centre);
        if (b.kinematic) {
            // Pushes what it meets with the speed of its motion over the step.
            b.body->setLinearVelocity((to.getOrigin() - b.body->getWorldTransform().getOrigin()) /
                                      kStep);
        } else {
            // Wakes a sleeping body, which Bullet would otherwise leave hanging where game code
            // put it.
            b.body->activate(true);
        }
        b.body->setWorldTransform(to);
        b.body->setInterpolationWorldTransform(to);
    }
}

void PhysicsWorld::writeBackBodies() {
    for (Rigidbody* rb : bodies_) {
        detail::BulletBody& b = *rb->bullet_;
        if (!b.body || b.kinematic) {
            if (b.body) {
                b.body->setLinearVelocity({0, 0, 0}); // until its object moves again
            }
            continue;
        }
        if (!b.body->isActive()) {
            // A sleeping body leaves its object's version alone, which keeps its colliders cheap
            // in `syncColliders`.
            continue;
        }
        GameObject& o = rb->gameObject();
        const btTransform& t = b.body->getWorldTransform();
        const Quaternion r = detail::fromBullet(t.getRotation());
        o.setRotation(r);
        // Undoes `poseOf`: a body at (10, 1, 0) with centre (0, 1, 0) and no rotation puts its
        // object at (10, 0, 0).
        o.setPosition(detail::fromBullet(t.getOrigin()) - r * b.centre);
        // Read after both setters, so the next `syncBodies` does not take this write for a move by
        // game code.
        rb->version_ = o.worldVersion();
    }
}

void PhysicsWorld::syncColliders() {
    for (Synced& s : synced_) {
        if (s.collider == nullptr) {
            continue;
        }
        Collider& c = *s.collider;
        if (s.object->isDestroyed()) {
            // Absent from this step on: the step gives its exits. It keeps its id until its
            // object is torn down, so that those exits reach the volumes.
            world_.remove(c.id_);
            // Needs the slot's collider and object, so the slot is emptied only afterwards.
            detachSolid(s);
            s = {};
            continue;
        }
        if (const auto now = c.current(); !(now == c.applied_)) {
            world_.setShape(c.id_, c.collisionShape());
            world_.setTrigger(c.id_, c.isTrigger);
            world_.setLayer(c.id_, now.layer);
            world_.setContactLayers(c.id_, now.contactLayers);
            detachSolid(s);
            c.applied_ = now;
            attachSolid(s);
        }
        if (const std::uint32_t version = s.object->worldVersion(); version != s.version) {
            s.version = version;
            // Colliders of a moving body pass here too, since the write-back changed the version.
            // They have no `solid`, so only their pose in `world_` is renewed.
            world_.setTransform(c.id_, s.object->position(), s.object->rotation(),
                                s.object->lossyScale());
            if (s.solid) {
                // A static collider moved by game code: Bullet has its new pose next step.
                detachSolid(s);
                attachSolid(s);
            }
        }
    }
}

void PhysicsWorld::gatherContacts() {
    pairs_.clear();
    dynamics_->gatherContacts(pairs_);
    const auto listened = [](const detail::BulletOwner* side) {
        return side->body != nullptr && side->body->contact_.size() > 0;
    };
    const auto awake = [](const detail::BulletOwner* side) {
        return side->body != nullptr && side->body->bullet_ && side->body->bullet_->body &&
               side->body->bullet_->body->isActive();
    };
    // Either side may satisfy either test. A crate asleep on a static floor is skipped, as the
    // floor has no body; once the crate wakes, the pair is kept if someone listens to the crate.
    for (const detail::PairContact& pair : pairs_) {
        // A pair at rest asleep tells nothing new; a pair nobody listens to costs nothing.
        if ((!awake(pair.a) && !awake(pair.b)) || (!listened(pair.a) && !listened(pair.b))) {
            continue;
        }
        contacts_.push_back({Ref<GameObject>(pair.a->object), Ref<GameObject>(pair.b->object),
                             Ref<Rigidbody>(pair.a->body), Ref<Rigidbody>(pair.b->body), pair});
    }
}

void PhysicsWorld::dispatch() {
    // Hooks may disable colliders, whose exits wait for the next event point, and enable
    // others, which enter at the next step.
    delivering_.swap(queued_);
    // A hook that disables a collider adds to `queued_`, not to the list being walked, which the
    // swap has set apart.
    for (const QueuedExit& e : delivering_) {
        const GameObject& object = *e.triggerObject;
        const std::size_t count = object.components().size();
        for (std::size_t i = 0; i < count; ++i) {
            Component& c = *object.components()[i];
            // Tested just before each call, because an earlier hook may have switched this
            // component off.
            if (c.isActiveAndEnabled()) {
                detail::Hooks::triggerExit(c, *e.other);
            }
        }
    }
    delivering_.clear();

    for (const TriggerEvent& e : events_) {
        auto* trigger = static_cast<Collider*>(e.triggerUserData);
        auto* other = static_cast<Collider*>(e.otherUserData);
        if (trigger == nullptr || other == nullptr) {
            continue;
        }
        // A collider that a hook disabled during this dispatch has its exits queued (and one
        // enabled again since has a new id: it enters anew at the next step).
        if (trigger->id_ != e.trigger || other->id_ != e.other) {
            continue;
        }
        // An object that a hook destroyed during this dispatch is absent: its exits come
        // with the next step.
        if (e.phase != TriggerPhase::Exit &&
            (trigger->gameObject().isDestroyed() || other->gameObject().isDestroyed())) {
            continue;
        }
        // Components added by a hook hear from the next event on; none leaves before the
        // frame's end.
        const GameObject& object = trigger->gameObject();
        const std::size_t count = object.components().size();
        for (std::size_t i = 0; i < count; ++i) {
            Component& c = *object.components()[i];
            if (!c.isActiveAndEnabled()) {
                continue;
            }
            switch (e.phase) {
            case TriggerPhase::Enter:
                detail::Hooks::triggerEnter(c, *other);
                break;
            case TriggerPhase::Stay:
                detail::Hooks::triggerStay(c, *other);
                break;
            case TriggerPhase::Exit:
                detail::Hooks::triggerExit(c, *other);
                break;
            }
        }
    }
    events_.clear();

    for (const PendingContact& p : contacts_) {
        // Each side is told separately, with its references tested at that moment: if A's handler
        // destroys B, B's half below is skipped. The other body passed along is null when that
        // side has none.
        if (Rigidbody* a = p.bodyA.get(); a != nullptr && p.objectB) {
            a->contact_.raise(Contact{*p.objectB.get(), p.bodyB.get(), p.pair.impulse,
                                      p.pair.pointOnA, p.pair.normal});
        }
        if (Rigidbody* b = p.bodyB.get(); b != nullptr && p.objectA) {
            // The mirror of A's half, with the point on B and the normal turned round: (0, 1, 0)
            // for A is (0, -1, 0) for B.
            b->contact_.raise(Contact{*p.objectA.get(), p.bodyA.get(), p.pair.impulse,
                                      p.pair.pointOnB, -p.pair.normal});
        }
    }
    contacts_.clear();
}

} // namespace engine
