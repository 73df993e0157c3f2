#include "platform/engine/physics/Dynamics.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

namespace engine::detail {

namespace {

/// Which pairs the broadphase hands on: never two static objects (the ground and the scenery
/// never need testing against each other), and a pair only when each side's mask names the
/// other's layer. A group is one bit, its object's layer.
struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
            return false;
        }
        const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return !(oa->isStaticObject() && ob->isStaticObject());
    }
};

LayerFilter& layerFilter() {
    static LayerFilter filter;
    return filter;
}

int groupOf(int layer) {
    return static_cast<int>(1u << (static_cast<std::uint32_t>(layer) & 31u));
}

} // namespace

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& shape, Vector3 scale,
                                            Vector3& centre) {
    const Vector3 s{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    if (const auto* box = std::get_if<BoxShape>(&shape)) {
        centre = scaled(box->centre, scale);
        const Vector3 half = scaled(box->size, s) * 0.5f;
        // Bullet keeps a margin inside the extents; a box too thin for it takes a thinner one.
        auto made = std::make_unique<btBoxShape>(toBullet(half));
        const float thinnest = std::min({half.x, half.y, half.z});
        made->setMargin(std::min(made->getMargin(), std::max(thinnest * 0.5f, 1e-4f)));
        return made;
    }
    const auto& sphere = std::get<SphereShape>(shape);
    centre = scaled(sphere.centre, scale);
    return std::make_unique<btSphereShape>(sphere.radius * std::max({s.x, s.y, s.z}));
}

Dynamics::Dynamics()
    : world_(std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_,
                                                       &configuration_)) {
    world_->setGravity({0, -9.81f, 0});
    world_->getPairCache()->setOverlapFilterCallback(&layerFilter());
    // Only awake objects' bounds are worked out again each step: statics and sleeping bodies
    // keep theirs, and the broadphase moves them into its tree of still objects.
    world_->setForceUpdateAllAabbs(false);
    // A box against the ground plane gets one contact point a step by default, and one point
    // cannot hold a face that slides: a shoved parked car or a dragged door sank into the ground
    // by some 0.1 m a second. A few perturbed points hold the face up.
    configuration_.setPlaneConvexMultipointIterations();
}

void Dynamics::addStill(btCollisionObject& object, int group, int mask) {
    // Among still objects only (a scene's scenery, built before its bodies), the broadphase's
    // search for the newcomer's pairs can find none that the filter lets through: it is left
    // out, which makes building a large scene's scenery cheap and changes nothing.
    const bool alone = stills_ == world_->getNumCollisionObjects();
    broadphase_.m_deferedcollide = alone;
    world_->addCollisionObject(&object, group, mask);
    // Asleep: its pairs with sleeping bodies are not tested, and its bounds (with the contact
    // margin, as an update would give them) are set once here.
    object.setActivationState(ISLAND_SLEEPING);
    updateBounds(object);
    broadphase_.m_deferedcollide = false;
    ++stills_;
}

void Dynamics::removeStill(btCollisionObject& object) {
    world_->removeCollisionObject(&object);
    --stills_;
}

Dynamics::~Dynamics() {
    if (ground_) {
        world_->removeCollisionObject(ground_.get());
    }
}

void Dynamics::setGround(std::optional<float> height, GameObject* object) {
    if (ground_) {
        removeStill(*ground_);
        ground_.reset();
    }
    groundHeight_ = height;
    if (!height) {
        return;
    }
    groundOwner_ = {object, nullptr, nextSerial()};
    ground_ = std::make_unique<btCollisionObject>();
    ground_->setCollisionShape(&groundShape_);
    btTransform at;
    at.setIdentity();
    at.setOrigin({0, *height, 0});
    ground_->setWorldTransform(at);
    ground_->setFriction(0.9f);
    ground_->setUserPointer(&groundOwner_);
    addStill(*ground_, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void Dynamics::step(double dt) {
    // No substeps and no interpolation: one step of exactly the fixed length.
    world_->stepSimulation(static_cast<btScalar>(dt), 0);
}

void Dynamics::gatherContacts(std::vector<PairContact>& out) {
    scratch_.clear();
    const int manifolds = dispatcher_.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher_.getManifoldByIndexInternal(m);
        const int points = manifold.getNumContacts();
        if (points == 0) {
            continue;
        }
        const auto* a = static_cast<const BulletOwner*>(manifold.getBody0()->getUserPointer());
        const auto* b = static_cast<const BulletOwner*>(manifold.getBody1()->getUserPointer());
        if (a == nullptr || b == nullptr || (a->body == nullptr && b->body == nullptr)) {
            continue;
        }
        PairContact pair;
        pair.a = a;
        pair.b = b;
        bool touching = false;
        float strongest = -1;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            const float impulse = point.getAppliedImpulse();
            touching = touching || point.getDistance() <= 0 || impulse > 0;
            pair.impulse += impulse;
            if (impulse > strongest) {
                strongest = impulse;
                pair.pointOnA = fromBullet(point.getPositionWorldOnA());
                pair.pointOnB = fromBullet(point.getPositionWorldOnB());
                pair.normal = fromBullet(point.m_normalWorldOnB);
            }
        }
        if (!touching) {
            continue;
        }
        if (b->serial < a->serial) {
            std::swap(pair.a, pair.b);
            std::swap(pair.pointOnA, pair.pointOnB);
            pair.normal = -pair.normal;
        }
        scratch_.push_back(pair);
    }
    // A compound pair has a manifold for each pair of touching children: one contact each.
    std::stable_sort(scratch_.begin(), scratch_.end(),
                     [](const PairContact& x, const PairContact& y) {
                         return x.a->serial != y.a->serial ? x.a->serial < y.a->serial
                                                           : x.b->serial < y.b->serial;
                     });
    for (const PairContact& pair : scratch_) {
        if (!out.empty() && out.back().a == pair.a && out.back().b == pair.b) {
            PairContact& merged = out.back();
            if (pair.impulse > merged.impulse) {
                merged.pointOnA = pair.pointOnA;
                merged.pointOnB = pair.pointOnB;
                merged.normal = pair.normal;
            }
            merged.impulse += pair.impulse;
        } else {
            out.push_back(pair);
        }
    }
}

void Dynamics::add(BulletBody& body, int layer, std::uint32_t collidesWith) {
    body.owner.serial = nextSerial();
    body.body->setUserPointer(&body.owner);
    world_->addRigidBody(body.body.get(), groupOf(layer), static_cast<int>(collidesWith));
}

void Dynamics::remove(BulletBody& body) {
    world_->removeRigidBody(body.body.get());
}

void Dynamics::add(BulletStatic& solid, int layer) {
    solid.owner.serial = nextSerial();
    solid.object.setUserPointer(&solid.owner);
    addStill(solid.object, groupOf(layer), btBroadphaseProxy::AllFilter);
}

void Dynamics::remove(BulletStatic& solid) {
    removeStill(solid.object);
}

} // namespace engine::detail
