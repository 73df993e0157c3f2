#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

/// A loaded scene: its name, its build index (-1 for the engine's initial empty scene) and its
/// root objects, which it owns.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
    /// The object at a '/'-separated path of names from a root ("Canvas/Play"), or null.
    /// Destroyed objects are not found.
    GameObject* find(std::string_view path) const;

private:
    friend class GameObject;
    friend class Lifecycle;
    std::string name_;
    int buildIndex_;
    std::vector<std::shared_ptr<GameObject>> roots_;
};

/// Builds the content of a scene when it loads.
class SceneBuilder {
public:
    SceneBuilder(Engine& engine, Scene& scene) : engine_(engine), scene_(scene) {}
    Engine& engine() const { return engine_; }
    /// Adds a root object, not yet live: its hooks run once the whole scene is built.
    GameObject& addRoot(std::string name);

private:
    Engine& engine_;
    Scene& scene_;
};

/// A scene of the build list: its name and how to build it.
struct SceneDefinition {
    std::string name;
    std::function<void(SceneBuilder&)> build;
};

/// The handle of an asynchronous scene load.
class AsyncLoad {
public:
    explicit AsyncLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    /// True once the new scene has replaced the old one.
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.9f * progress_; }
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
};

} // namespace engine
