#pragma once

#include "platform/engine/Scene.hpp"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

/// The build list and scene loading. A scene name is only ever looked up in the build list,
/// never used as a path. Every load replaces the active scene (single mode): all objects of the
/// old scene are destroyed. Loads take effect at the end of a frame: an immediate load at the
/// end of the current frame, an asynchronous one some frames later. The latest request wins.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);

    void setBuildList(std::vector<SceneDefinition> scenes);
    const std::vector<SceneDefinition>& buildList() const { return build_; }
    /// The build index of a scene name, or nothing when it is not in the build.
    std::optional<int> buildIndexOf(std::string_view name) const;

    Scene& activeScene() const { return *active_; }

    /// Starts an asynchronous single-mode load. Returns its handle, or null (with an error line
    /// in the log naming the scene) when the name is not in the build.
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    /// Immediate loads: the scene replaces the active one at the end of this frame. False
    /// (with an error line) when the name or index is not in the build.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);

    /// True when a load will swap scenes at the end of this frame or a later one.
    bool loadPending() const { return pending_.has_value(); }

    /// Performs a due swap. Called by the engine at the end of each frame.
    void endOfFrame();
    /// Replaces the active scene with an empty one. Called by the engine when it shuts down.
    void unloadAll();

private:
    struct Pending {
        int index;
        int framesLeft;
        std::shared_ptr<AsyncLoad> handle;
    };
    void swapTo(int index);

    Engine& engine_;
    std::vector<SceneDefinition> build_;
    std::unique_ptr<Scene> active_;
    std::optional<Pending> pending_;
    static constexpr int kAsyncFrames = 3; // an asynchronous load swaps in after this many frames
};

} // namespace engine
