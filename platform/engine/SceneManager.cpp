/*
 * Keeps the list of scenes in the build and the one active scene, and swaps scenes only at a
 * frame's end. A load request checks its name or index and fills the single pending slot, so a
 * later request replaces an earlier one. The per-frame call counts that slot down, then unloads
 * the old scene, builds the new one and brings its roots to life.
 */
#include "platform/engine/SceneManager.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

namespace engine {

// The nameless scene with index -1, outside the build list, keeps active_ non-null before the
// first load, as unloadAll and activeScene dereference it.
SceneManager::SceneManager(Engine& engine)
    : engine_(engine), active_(std::make_unique<Scene>("", -1)) {}

void SceneManager::setBuildList(std::vector<SceneDefinition> scenes) {
    build_ = std::move(scenes);
}

std::optional<int> SceneManager::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < build_.size(); ++i) {
        if (build_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    const auto index = buildIndexOf(name);
    if (!index) {
        engine_.log().error("Scene '" + std::string(name) +
                            "' couldn't be loaded because it is not in the build list");
        return nullptr;
    }
    auto handle = std::make_shared<AsyncLoad>(std::string(name));
    // Replacing the pending load also drops its handle here, so a superseded handle gets no
    // further progress.
    pending_ = Pending{*index, kAsyncFrames, handle};
    return handle;
}

bool SceneManager::loadScene(std::string_view name) {
    const auto index = buildIndexOf(name);
    if (!index) {
        engine_.log().error("Scene '" + std::string(name) +
                            "' couldn't be loaded because it is not in the build list");
        return false;
    }
    pending_ = Pending{*index, 0, nullptr};
    return true;
}

bool SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= build_.size()) {
        engine_.log().error("Scene with build index " + std::to_string(buildIndex) +
                            " couldn't be loaded because it is not in the build list");
        return false;
    }
    // Zero frames left makes the next endOfFrame swap at once; there is no handle to report to.
    pending_ = Pending{buildIndex, 0, nullptr};
    return true;
}

void SceneManager::endOfFrame() {
    if (!pending_) {
        return;
    }
    // With kAsyncFrames at 3, the first call leaves 2 frames and progress 1/3, the second 1 and
    // 2/3, and the third reaches 0 and swaps in that same call.
    if (pending_->framesLeft > 0) {
        --pending_->framesLeft;
        if (pending_->handle) {
            pending_->handle->progress_ =
                1.0f - static_cast<float>(pending_->framesLeft) / static_cast<float>(kAsyncFrames);
        }
    }
    if (pending_->framesLeft > 0) {
        return;
    }
    // The request is copied out and cleared before the swap, so a load requested while the new
    // scene is built or brought to life stays pending for the next frame's end.
    const Pending due = *pending_;
    pending_.reset();
    swapTo(due.index);
    if (due.handle) {
        due.handle->done_ = true;
    }
}

void SceneManager::swapTo(int index) {
    unloadAll();
    // The reference points into build_, so the build list must not be replaced while the scene is
    // being built.
    const SceneDefinition& def = build_[static_cast<std::size_t>(index)];
    active_ = std::make_unique<Scene>(def.name, index);
    SceneBuilder builder(engine_, *active_);
    if (def.build) {
        def.build(builder);
    }
    // This runs after the builder has finished, so the scene is fully put together before its
    // objects come to life.
    engine_.lifecycle().bringToLife(active_->roots());
}

void SceneManager::unloadAll() {
    engine_.lifecycle().unload(*active_);
}

} // namespace engine
