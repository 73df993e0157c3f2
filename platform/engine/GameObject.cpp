/*
 * Keeps a tree of objects consistent in ownership, activity and world placement. Parents hold
 * their children by shared pointer; the link back up is a plain pointer. Local setters store a
 * value and mark the world transform stale down the tree, and the next read works it out from the
 * parent's. World setters convert into the parent's space and end in the local ones. Activity
 * changes go through the engine's lifecycle, whose hooks may alter the tree before the call
 * returns.
 */
#include "platform/engine/GameObject.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/Scene.hpp"

#include <algorithm>
#include <cassert>
#include <span>

namespace engine {

namespace {

std::vector<std::shared_ptr<GameObject>>::iterator
findOwned(std::vector<std::shared_ptr<GameObject>>& list, const GameObject* object) {
    return std::find_if(list.begin(), list.end(),
                        [object](const auto& o) { return o.get() == object; });
}

// An axis the parent scales to zero cannot be undone; 0 keeps infinity and NaN out of the local
// values.
float safeDivide(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}

} // namespace

// Leading slashes are dropped at each level, so "a//b" finds what "a/b" does, while "a/" leaves an
// empty rest and gives null.
GameObject* detail::findByPath(const std::vector<std::shared_ptr<GameObject>>& level,
                               std::string_view path) {
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    if (path.empty()) {
        return nullptr;
    }
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& o : level) {
        if (!o->isDestroyed() && o->name() == head) {
            if (slash == std::string_view::npos) {
                return o.get();
            }
            // Siblings may share a name: when the rest of the path fails under one, the search
            // goes on to the next.
            if (GameObject* found = findByPath(o->children(), path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

std::shared_ptr<GameObject> GameObject::make(Engine& engine, std::string name) {
    return std::allocate_shared<GameObject>(detail::PoolAllocator<GameObject, detail::objectPool>(),
                                            engine, std::move(name));
}

std::string GameObject::path() const {
    return parent_ != nullptr ? parent_->path() + "/" + name_ : name_;
}

void GameObject::setTag(std::string tag) {
    if (tag != tag_) {
        engine_.lifecycle().retag(*this, std::move(tag));
    }
}

void GameObject::setLayer(int layer) {
    layer_ = static_cast<std::uint8_t>(std::clamp(layer, 0, 31));
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    // Under an inactive parent only the object's own flag changes: the state in the hierarchy
    // stays false and no hook runs.
    refreshActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) {
        return;
    }
    // Stored before the hooks run, so they already read the new state.
    activeInHierarchy_ = now;
    engine_.lifecycle().activityChanged(*this, now);
    // Hooks may move children away (a child detached on enable) or add new ones, which take
    // this object's state as they are made: go on from where the visited child is now.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        GameObject* child = children_[i].get();
        // Passes the member, not `now`: a hook may have switched this object again in the
        // meantime.
        child->refreshActive(activeInHierarchy_);
        if (i >= children_.size() || children_[i].get() != child) {
            const auto at = findOwned(children_, child);
            // At slot 0 the subtraction wraps round, and the loop's increment brings `i` back to
            // 0.
            i = at != children_.end() ? static_cast<std::size_t>(at - children_.begin())
                                      : i - 1; // it left: the next one took its place
        }
    }
}

void GameObject::destroy() {
    engine_.destroy(*this);
}

GameObject& GameObject::createChild(std::string name) {
    auto child = make(engine_, std::move(name));
    child->parent_ = this;
    child->scene_ = scene_;
    child->activeInHierarchy_ = activeInHierarchy_;
    // A new object's cached transform is the identity; marking it stale makes the first read
    // derive it from the parent.
    child->worldStale_ = true;
    children_.push_back(child);
    if (live_) {
        engine_.lifecycle().bringToLife(std::span(&child, 1));
    }
    return *child;
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) {
        return;
    }
    // Finding this object among the new parent's ancestors would close a loop, and walks such as
    // `path` would never end. With asserts compiled out the request is ignored.
    for (const GameObject* p = parent; p != nullptr; p = p->parent_) {
        assert(p != this && "an object cannot become its own descendant");
        if (p == this) {
            return;
        }
    }
    if (parent == nullptr && scene_ == nullptr) {
        return; // a template being built has no scene root to move to
    }
    // Read while the old parent is still linked; afterwards they would be derived from the new
    // one.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    auto& from = parent_ != nullptr ? parent_->children_ : scene_->roots_;
    const auto it = findOwned(from, this);
    assert(it != from.end());
    // Keeps the object alive across the erase, which may drop its only other owner.
    std::shared_ptr<GameObject> self = *it;
    from.erase(it);
    parent_ = parent;
    auto& to = parent != nullptr ? parent->children_ : scene_->roots_;
    to.push_back(self);
    // The new parent may itself be stale, and a stale object must have no fresh descendants, or a
    // later invalidation would stop short of them.
    invalidateWorld();

    if (keepWorld) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Vector3 ps = parent != nullptr ? parent->lossyScale() : Vector3{1, 1, 1};
        setLocalScale({safeDivide(worldScale.x, ps.x), safeDivide(worldScale.y, ps.y),
                       safeDivide(worldScale.z, ps.z)});
    }
    // Comes last, so hooks that run now find the object linked and placed.
    refreshActive(parent == nullptr || parent->activeInHierarchy_);
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (!c->isDestroyed() && c->name() == name) {
            return c.get();
        }
    }
    return nullptr;
}

GameObject* GameObject::findDescendant(std::string_view path) const {
    return detail::findByPath(children_, path);
}

void GameObject::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    invalidateWorld();
}

void GameObject::setLocalRotation(Quaternion r) {
    localRotation_ = r.normalized();
    invalidateWorld();
}

void GameObject::setLocalScale(Vector3 s) {
    localScale_ = s;
    invalidateWorld();
}

void GameObject::updateWorld() const {
    if (parent_ == nullptr) {
        world_ = {localPosition_, localRotation_, localScale_};
    } else {
        const WorldTransform& p = parent_->world();
        // A parent at x = 10 with scale 2 and no rotation puts a local x of 3 at 10 + 2 * 3 = 16.
        world_ = {p.position + p.rotation * scaled(p.scale, localPosition_),
                  (p.rotation * localRotation_).normalized(), scaled(p.scale, localScale_)};
        // Without this the parent's next invalidation would skip its children, and this one would
        // keep an old pose.
        parent_->childFresh_ = true;
    }
    worldStale_ = false;
}

void GameObject::invalidateWorld() {
    // The version can stay too: any read since the last mark would have cleared the flag.
    if (worldStale_) {
        return; // and so is every descendant's
    }
    worldStale_ = true;
    ++worldVersion_;
    // Children that were not read since the last invalidation are out of date already: a car
    // whose parts nobody reads costs no walk of them.
    if (!childFresh_) {
        return;
    }
    childFresh_ = false;
    for (const auto& child : children_) {
        child->invalidateWorld();
    }
}

Vector3 GameObject::transformPoint(Vector3 local) const {
    return position() + rotation() * scaled(lossyScale(), local);
}

void GameObject::setPosition(Vector3 world) {
    if (parent_ == nullptr) {
        setLocalPosition(world);
        return;
    }
    // Undoes `updateWorld` in reverse order: position, rotation, then scale. With that same
    // parent, world x = 16 gives (16 - 10) / 2 = 3.
    const Vector3 rel = parent_->rotation().inverse() * (world - parent_->position());
    const Vector3 s = parent_->lossyScale();
    setLocalPosition({safeDivide(rel.x, s.x), safeDivide(rel.y, s.y), safeDivide(rel.z, s.z)});
}

void GameObject::setRotation(Quaternion world) {
    // World is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ != nullptr ? parent_->rotation().inverse() * world : world);
}

void GameObject::lookAt(Vector3 target) {
    const Vector3 forward = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (forward.length() > 1e-6f) {
        setRotation(Quaternion::lookRotation(forward, {0, 1, 0}));
    }
}

void GameObject::attach(std::shared_ptr<Component> component) {
    engine_.lifecycle().attach(*this, std::move(component));
}

void GameObject::reserve(std::size_t components, std::size_t children) {
    components_.reserve(components);
    children_.reserve(children);
}

// Each object stores its own scene pointer, which `createChild` copies and `setParent` uses to
// reach the roots, so the whole subtree is updated.
void GameObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (const auto& child : children_) {
        child->setSceneRecursive(scene);
    }
}

} // namespace engine
