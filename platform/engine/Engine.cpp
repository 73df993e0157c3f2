#include "platform/engine/Engine.hpp"

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"

#include <algorithm>

namespace engine {

Engine::Engine(EngineConfig config)
    : random_(config.seed), settings_(config.settingsFile, log_), platform_(config.platform),
      routines_(time_, log_), scenes_(*this) {
    time_.setRealStep(config.realStep);
    log_.setStamp([this](LogEntry& e) {
        e.frame = time_.frameCount();
        e.time = time_.time();
    });
}

Engine::~Engine() {
    scenes_.unloadAll();
    tearDownPending();
}

void Engine::step() {
    time_.beginFrame();
    routines_.beginFrame();
    input_.beginFrame();
    runFixedSteps();
    runFirstFrames();
    runEveryFrame();
    routines_.resumeDue();
    for (const auto& service : services_) {
        service->update(*this, time_.unscaledDeltaTime());
    }
    audio_.advance(time_.unscaledDeltaTime());
    endOfFrame();
    frameEnded_.raise();
}

void Engine::run(int frames) {
    for (int i = 0; i < frames; ++i) {
        step();
    }
}

void Engine::runFor(double realSeconds) {
    const double start = time_.realTime();
    while (!hasPassed(time_.realTime() - start, realSeconds)) {
        step();
    }
}

GameObject& Engine::createObject(std::string name) {
    return adoptRoot(std::make_shared<GameObject>(*this, std::move(name)));
}

GameObject& Engine::instantiate(const ObjectTemplate& templ, Vector3 position,
                                Quaternion rotation) {
    auto root = std::make_shared<GameObject>(*this, templ.name());
    if (instantiationStopped_ || instantiationDepth_ >= kMaxInstantiationDepth) {
        if (!instantiationStopped_) {
            log_.error("Instantiating template '" + templ.name() + "' nested deeper than " +
                       std::to_string(kMaxInstantiationDepth) +
                       " instantiations (a template that places itself?); stopped");
        }
        instantiationStopped_ = true;
        GameObject& empty = adoptRoot(std::move(root));
        destroy(empty);
        return empty;
    }
    ++instantiationDepth_;
    templ.build(*root);
    root->setLocalPosition(position);
    root->setLocalRotation(rotation);
    GameObject& made = adoptRoot(std::move(root));
    if (--instantiationDepth_ == 0) {
        instantiationStopped_ = false;
    }
    return made;
}

GameObject& Engine::adoptRoot(std::shared_ptr<GameObject> root) {
    Scene& scene = scenes_.activeScene();
    root->setSceneRecursive(&scene);
    scene.roots_.push_back(root);
    bringToLife({root});
    return *root;
}

void Engine::destroy(GameObject& object) {
    if (object.destroyed_) {
        return;
    }
    object.markDestroyed();
    pendingDestroy_.push_back(object.shared_from_this());
}

GameObject* Engine::findWithTag(std::string_view tag) const {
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

void Engine::bringToLife(const std::vector<std::shared_ptr<GameObject>>& roots) {
    std::vector<std::shared_ptr<Component>> components;
    for (const auto& root : roots) {
        root->setLiveRecursive(true);
        root->collectComponents(components);
    }
    for (const auto& c : components) {
        if (!c->destroyed_ && !c->created_) {
            componentAdded(*c);
        }
    }
}

void Engine::componentAdded(Component& c) {
    c.created_ = true;
    c.onCreation();
    if (c.isActiveAndEnabled() && !c.enableCalled_) {
        enableComponent(c);
    }
}

void Engine::enableComponent(Component& c) {
    c.enableCalled_ = true;
    if (!c.firstFrameDone_) {
        queueFirstFrame(c);
    } else {
        addUpdate(c);
    }
    c.onEnable();
}

void Engine::disableComponent(Component& c) {
    c.enableCalled_ = false;
    removeUpdate(c);
    c.onDisable();
}

void Engine::addUpdate(Component& c) {
    if (c.hasEveryFrame_ && c.updateSlot_ < 0) {
        c.updateSlot_ = static_cast<int>(updates_.size());
        updates_.push_back(&c);
    }
}

void Engine::removeUpdate(Component& c) {
    // A hole, not an erase: the list may be walked right now; runEveryFrame compacts it.
    if (c.updateSlot_ >= 0) {
        updates_[static_cast<std::size_t>(c.updateSlot_)] = nullptr;
        c.updateSlot_ = -1;
        ++updateHoles_;
    }
}

void Engine::queueFirstFrame(Component& c) {
    if (c.firstFrameQueued_) {
        return;
    }
    c.firstFrameQueued_ = true;
    firstFrames_.push_back({c.weak_from_this(), time_.frameCount()});
}

void Engine::registerTag(GameObject& o) {
    auto& bucket = tags_[o.tag_];
    o.tagSlot_ = static_cast<int>(bucket.size());
    bucket.push_back(&o);
}

void Engine::unregisterTag(GameObject& o) {
    const auto it = tags_.find(o.tag_);
    if (it == tags_.end() || o.tagSlot_ < 0) {
        return;
    }
    auto& bucket = it->second;
    const auto slot = static_cast<std::size_t>(o.tagSlot_);
    bucket[slot] = bucket.back();
    bucket[slot]->tagSlot_ = o.tagSlot_;
    bucket.pop_back();
    o.tagSlot_ = -1;
}

void Engine::runFixedSteps() {
    // A long frame runs at most this many steps, so a stall cannot snowball.
    constexpr int kMaxStepsPerFrame = 8;
    constexpr double kStep = Time::fixedDeltaTime();
    int steps = 0;
    while (steps < kMaxStepsPerFrame &&
           hasPassed(time_.time() - fixedOrigin_, static_cast<double>(fixedSteps_ + 1) * kStep)) {
        ++fixedSteps_;
        ++steps;
        fixedStep_.raise(kStep);
        physics_.step();
    }
    if (steps == kMaxStepsPerFrame) {
        fixedOrigin_ = time_.time(); // the time the skipped steps stood for is dropped
        fixedSteps_ = 0;
    }
}

void Engine::runFirstFrames() {
    // Components queued during this frame wait for the next one.
    const std::uint64_t frame = time_.frameCount();
    const auto end = std::find_if(firstFrames_.begin(), firstFrames_.end(),
                                  [frame](const FirstFrameEntry& e) { return e.frame >= frame; });
    std::vector<FirstFrameEntry> due(std::make_move_iterator(firstFrames_.begin()),
                                     std::make_move_iterator(end));
    firstFrames_.erase(firstFrames_.begin(), end);
    for (const auto& entry : due) {
        const auto c = entry.component.lock();
        if (!c || c->destroyed_) {
            continue;
        }
        c->firstFrameQueued_ = false;
        if (!c->isActiveAndEnabled() || c->firstFrameDone_) {
            continue; // queued again when it is next enabled
        }
        c->firstFrameDone_ = true;
        addUpdate(*c);
        c->onFirstFrame();
    }
}

void Engine::runEveryFrame() {
    const std::size_t count = updates_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updates_[i];
        if (c == nullptr || c->object_->destroyed_) {
            continue;
        }
        c->everyFrame();
        if (!c->hasEveryFrame_) {
            removeUpdate(*c);
        }
    }
    if (updateHoles_ > 0) {
        std::erase(updates_, nullptr);
        for (std::size_t i = 0; i < updates_.size(); ++i) {
            updates_[i]->updateSlot_ = static_cast<int>(i);
        }
        updateHoles_ = 0;
    }
}

void Engine::tearDown(GameObject& object) {
    if (!object.live_) {
        return;
    }
    std::shared_ptr<GameObject> keep = object.shared_from_this();
    // By index: a hook may add to the lists (which may move them), never take from them.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.enableCalled_) {
            disableComponent(c);
        }
        c.onDestroy();
        c.destroyed_ = true;
        for (const auto id : c.routines_) {
            routines_.stop(id); // which leaves the list alone: the owner is ending them
        }
        c.routines_.clear();
        c.connections_.clear();
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        tearDown(*object.children_[i]);
    }
    object.children_.clear();
    object.live_ = false;
    objectGone();
    if (object.tagSlot_ >= 0) {
        unregisterTag(object);
    }
}

void Engine::tearDownPending() {
    // Hooks may destroy more objects while this runs; they are torn down in the same pass.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        tearDown(*pendingDestroy_[i]);
    }
    // Then each owner drops its torn objects in one sweep, so destroying many objects of one
    // parent or scene costs in proportion to their number, not its square.
    std::vector<std::vector<std::shared_ptr<GameObject>>*> owners;
    for (const auto& o : pendingDestroy_) {
        if (o->parent_ != nullptr) {
            if (o->parent_->live_) {
                owners.push_back(&o->parent_->children_);
            }
        } else if (o->scene_ != nullptr) {
            owners.push_back(&o->scene_->roots_);
        }
    }
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (auto* owner : owners) {
        std::erase_if(*owner, [](const auto& o) { return !o->live_; });
    }
    pendingDestroy_.clear();
}

void Engine::endOfFrame() {
    tearDownPending();
    scenes_.endOfFrame();
    tearDownPending();
}

} // namespace engine
