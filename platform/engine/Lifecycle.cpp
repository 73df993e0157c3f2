#include "platform/engine/Lifecycle.hpp"

#include "platform/engine/Component.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {

/// `onEnable` ran and `onDisable` has not since.
bool enableRan(Stage s) {
    return s == Stage::Enabled || s == Stage::Running;
}

/// Created and not torn down, but not active and enabled either.
bool switchedOff(Stage s) {
    return s == Stage::Created || s == Stage::Paused;
}

void collectComponents(const GameObject& object, std::vector<std::shared_ptr<Component>>& out) {
    out.insert(out.end(), object.components().begin(), object.components().end());
    for (const auto& child : object.children()) {
        collectComponents(*child, out);
    }
}

} // namespace

// Objects.

void Lifecycle::placeRoot(Scene& scene, std::shared_ptr<GameObject> root) {
    root->setSceneRecursive(&scene);
    scene.roots_.push_back(std::move(root));
}

GameObject& Lifecycle::adoptRoot(std::shared_ptr<GameObject> root) {
    GameObject& object = *root;
    placeRoot(engine_.scenes().activeScene(), root);
    bringToLife(std::span(&root, 1));
    return object;
}

void Lifecycle::bringToLife(std::span<const std::shared_ptr<GameObject>> roots) {
    // Gathered first: hooks may add objects and components, which have their own calls.
    std::vector<std::shared_ptr<Component>> components;
    for (const auto& root : roots) {
        goLive(*root);
        collectComponents(*root, components);
    }
    for (const auto& c : components) {
        if (c->stage_ == Stage::Attached) {
            create(*c);
        }
    }
}

void Lifecycle::goLive(GameObject& object) {
    if (object.live_) {
        return;
    }
    object.live_ = true;
    ++objectCount_;
    if (!object.destroyed_) {
        registerTag(object);
    }
    for (const auto& child : object.children_) {
        goLive(*child);
    }
}

void Lifecycle::destroy(GameObject& object) {
    if (object.destroyed_) {
        return;
    }
    markDestroyed(object);
    pendingDestroy_.push_back(object.shared_from_this());
}

void Lifecycle::markDestroyed(GameObject& object) {
    if (object.destroyed_) {
        return;
    }
    object.destroyed_ = true;
    if (object.tagSlot_ >= 0) {
        unregisterTag(object);
    }
    for (const auto& c : object.components_) {
        removeEveryFrame(*c);
    }
    for (const auto& child : object.children_) {
        markDestroyed(*child);
    }
}

void Lifecycle::unload(Scene& scene) {
    const auto roots = scene.roots_;
    for (const auto& root : roots) {
        markDestroyed(*root);
    }
    // Every collider goes with the scene, and no exit could reach a live component.
    engine_.physics().clear();
    for (const auto& root : roots) {
        tearDown(*root);
    }
    scene.roots_.clear();
}

void Lifecycle::tearDown(GameObject& object) {
    if (!object.live_) {
        return;
    }
    std::shared_ptr<GameObject> keep = object.shared_from_this();
    // By index: a hook may add to the lists (which may move them), never take from them.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (enableRan(c.stage_)) {
            disable(c);
        }
        c.onDestroy();
        c.stage_ = Stage::Destroyed;
        if (c.ties_) {
            for (const auto id : c.ties_->routines) {
                engine_.routines().stop(id); // which leaves the list alone: the owner ends them
            }
            c.ties_.reset();
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        tearDown(*object.children_[i]);
    }
    object.children_.clear();
    object.live_ = false;
    --objectCount_;
    if (object.tagSlot_ >= 0) {
        unregisterTag(object);
    }
}

void Lifecycle::tearDownPending() {
    // Hooks may destroy more objects while this runs; they are torn down in the same pass.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        tearDown(*pendingDestroy_[i]);
    }
    // Then each owner drops its torn objects in one sweep, so destroying many objects of one
    // parent or scene costs in proportion to their number, not its square.
    // Objects destroyed together mostly share their owner: it is listed once per run of them.
    std::vector<std::vector<std::shared_ptr<GameObject>>*> owners;
    const auto addOwner = [&owners](std::vector<std::shared_ptr<GameObject>>* owner) {
        if (owners.empty() || owners.back() != owner) {
            owners.push_back(owner);
        }
    };
    for (const auto& o : pendingDestroy_) {
        if (o->parent_ != nullptr) {
            if (o->parent_->live_) {
                addOwner(&o->parent_->children_);
            }
        } else if (o->scene_ != nullptr) {
            addOwner(&o->scene_->roots_);
        }
    }
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (auto* owner : owners) {
        std::erase_if(*owner, [](const auto& o) { return !o->live_; });
    }
    pendingDestroy_.clear();
}

// Components.

void Lifecycle::attach(GameObject& object, std::shared_ptr<Component> component) {
    component->object_ = &object;
    object.components_.push_back(component);
    if (object.live_ && !object.destroyed_) {
        create(*component);
    }
}

void Lifecycle::create(Component& c) {
    assert(c.stage_ == Stage::Attached);
    c.stage_ = Stage::Created;
    c.onCreation();
    if (switchedOff(c.stage_) && c.isActiveAndEnabled()) {
        enable(c);
    }
}

void Lifecycle::enabledChanged(Component& c) {
    const GameObject* object = c.object_;
    if (object == nullptr || !object->live_ || c.stage_ == Stage::Attached ||
        c.stage_ == Stage::Destroyed) {
        return;
    }
    if (c.enabled_ && switchedOff(c.stage_) && c.isActiveAndEnabled()) {
        enable(c);
    } else if (!c.enabled_ && enableRan(c.stage_)) {
        disable(c);
    }
}

void Lifecycle::activityChanged(GameObject& object, bool now) {
    if (!object.live_ || object.destroyed_) {
        return;
    }
    // Hooks may add components: they come after these and have had their own calls. A hook
    // that switched the object again has done the rest in that call.
    const std::size_t count = object.components_.size();
    for (std::size_t i = 0; i < count && object.activeInHierarchy_ == now; ++i) {
        Component& c = *object.components_[i];
        if (now && c.enabled_ && switchedOff(c.stage_)) {
            enable(c);
        } else if (!now && enableRan(c.stage_)) {
            disable(c);
        }
    }
}

void Lifecycle::enable(Component& c) {
    assert(switchedOff(c.stage_));
    if (c.stage_ == Stage::Created) {
        c.stage_ = Stage::Enabled;
        firstFrames_.push_back({c.weak_from_this(), engine_.time().frameCount()});
    } else {
        c.stage_ = Stage::Running;
        addEveryFrame(c);
    }
    c.onEnable();
}

void Lifecycle::disable(Component& c) {
    assert(enableRan(c.stage_));
    c.stage_ = c.stage_ == Stage::Enabled ? Stage::Created : Stage::Paused;
    removeEveryFrame(c);
    c.onDisable();
}

void Lifecycle::addEveryFrame(Component& c) {
    if (c.hasEveryFrame_ && c.everyFrameSlot_ < 0) {
        c.everyFrameSlot_ = static_cast<int>(everyFrame_.add(&c));
    }
}

void Lifecycle::removeEveryFrame(Component& c) {
    // A hole, not an erase: the list may be walked right now; runEveryFrame sweeps it.
    if (c.everyFrameSlot_ >= 0) {
        everyFrame_.remove(static_cast<std::size_t>(c.everyFrameSlot_));
        c.everyFrameSlot_ = -1;
    }
}

// The frame's walks.

void Lifecycle::runFirstFrames() {
    // Components enabled during this frame wait for the next one. One enabled more than once
    // before its first frame has more than one entry: the first that finds it due runs it.
    const std::uint64_t frame = engine_.time().frameCount();
    const auto end = std::find_if(firstFrames_.begin(), firstFrames_.end(),
                                  [frame](const FirstFrameEntry& e) { return e.frame >= frame; });
    due_.assign(std::make_move_iterator(firstFrames_.begin()), std::make_move_iterator(end));
    firstFrames_.erase(firstFrames_.begin(), end);
    for (const auto& entry : due_) {
        const auto c = entry.component.lock();
        // Not due when switched off since (queued again when next enabled) or destroyed.
        if (!c || c->stage_ != Stage::Enabled || !c->isActiveAndEnabled()) {
            continue;
        }
        c->stage_ = Stage::Running;
        addEveryFrame(*c);
        c->onFirstFrame();
    }
    due_.clear();
}

void Lifecycle::runEveryFrame() {
    // Components added during the walk wait for the next frame.
    everyFrame_.walk(
        [this](Component* c) {
            c->everyFrame();
            // Unlikely: a component leaves the list once. Without the hint the compiler laid the
            // call of an overriding everyFrame off the loop's straight path (about 0.7 ns a visit).
            if (!c->hasEveryFrame_) [[unlikely]] {
                removeEveryFrame(*c);
            }
        },
        [](Component* c, std::size_t slot) { c->everyFrameSlot_ = static_cast<int>(slot); });
}

// Queries.

GameObject* Lifecycle::findWithTag(std::string_view tag) const {
    const auto it = tags_.find(tag);
    if (it == tags_.end()) {
        return nullptr;
    }
    for (GameObject* o : it->second) {
        if (o->activeInHierarchy_) {
            return o;
        }
    }
    return nullptr;
}

void Lifecycle::retag(GameObject& object, std::string tag) {
    const bool indexed = object.tagSlot_ >= 0;
    if (indexed) {
        unregisterTag(object);
    }
    object.tag_ = std::move(tag);
    if (indexed) {
        registerTag(object);
    }
}

const bool& Lifecycle::destroyedMark(const GameObject& object) {
    return object.destroyed_;
}

void Lifecycle::registerTag(GameObject& object) {
    // Objects that go live together mostly share their tag: the last bucket is tried before
    // the index is looked up. Buckets are never removed, so the pointers stay valid.
    if (lastTag_ == nullptr || lastTag_->first != object.tag_) {
        lastTag_ = &*tags_.try_emplace(object.tag_).first;
    }
    auto& bucket = lastTag_->second;
    object.tagBucket_ = &bucket;
    object.tagSlot_ = static_cast<int>(bucket.size());
    bucket.push_back(&object);
}

void Lifecycle::unregisterTag(GameObject& object) {
    if (object.tagSlot_ < 0) {
        return;
    }
    auto& bucket = *object.tagBucket_;
    const auto slot = static_cast<std::size_t>(object.tagSlot_);
    bucket[slot] = bucket.back();
    bucket[slot]->tagSlot_ = object.tagSlot_;
    bucket.pop_back();
    object.tagBucket_ = nullptr;
    object.tagSlot_ = -1;
}

} // namespace engine
