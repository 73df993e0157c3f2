#pragma once

#include "platform/engine/SlotList.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Engine;
class GameObject;
class Scene;

/// Where a component is in its life. It moves only forward through creation and only once into
/// Destroyed; between those, switching it (or its object) on and off moves it between Created
/// and Enabled before its first frame, and between Paused and Running after it.
enum class Stage : std::uint8_t {
    Attached,  ///< on an object that is not live yet: no hook has run
    Created,   ///< `onCreation` ran; not active and enabled, and no first frame yet
    Enabled,   ///< `onEnable` ran; its first frame is due
    Running,   ///< active, enabled and past its first frame: visited every frame
    Paused,    ///< not active and enabled, after its first frame
    Destroyed, ///< torn down: no hook runs again
};

/// The lifecycle of one engine's objects and components: every move of a component's stage
/// and every hook call that goes with it, objects going live (counted, found by tag) and being
/// destroyed and torn down, and the two lists a frame walks (first frames, every frame).
///
/// GameObject, Component, the scene manager and the engine's frame call these when the thing
/// they name has happened; game code uses the operations of GameObject and Component instead.
class Lifecycle {
public:
    explicit Lifecycle(Engine& engine) : engine_(engine) {}
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // Objects.
    /// Makes `root` a root object of `scene`, not live yet (a scene being built).
    void placeRoot(Scene& scene, std::shared_ptr<GameObject> root);
    /// Makes a fresh tree a live root object of the active scene.
    GameObject& adoptRoot(std::shared_ptr<GameObject> root);
    /// Brings trees to life: their objects are counted and found by tag, then every component
    /// not created yet gets `onCreation` and, when active and enabled, `onEnable`, in tree order.
    void bringToLife(std::span<const std::shared_ptr<GameObject>> roots);
    /// Absent at once (with its subtree: no more every-frame calls, no tag lookups), torn down
    /// at the end of the frame.
    void destroy(GameObject& object);
    /// Destroys and tears down every object of `scene` at once; its colliders go with it.
    void unload(Scene& scene);
    /// Tears down the destroyed objects (`onDisable`, `onDestroy`, their routines and
    /// connections end), those that their hooks destroy included, and drops them.
    void tearDownPending();

    // Components.
    /// Puts `component` on `object`; on a live object it is created at once.
    void attach(GameObject& object, std::shared_ptr<Component> component);
    /// The component was switched on or off.
    void enabledChanged(Component& component);
    /// The activity in the hierarchy of a live object changed to `now`: its components follow.
    void activityChanged(GameObject& object, bool now);

    // The frame's walks.
    /// `onFirstFrame` of the components enabled before this frame that have not had it.
    void runFirstFrames();
    /// `everyFrame` of the running components that have per-frame work.
    void runEveryFrame();

    // Queries.
    std::size_t objectCount() const { return objectCount_; }
    /// An active object with that tag, or null.
    GameObject* findWithTag(std::string_view tag) const;
    void retag(GameObject& object, std::string tag);
    /// The object's "destroyed" flag, for the routine scheduler to test without a call.
    static const bool& destroyedMark(const GameObject& object);

private:
    void goLive(GameObject& object);
    void markDestroyed(GameObject& object);
    void tearDown(GameObject& object);
    void create(Component& c);
    void enable(Component& c);
    void disable(Component& c);
    void addEveryFrame(Component& c);
    void removeEveryFrame(Component& c);
    void registerTag(GameObject& object);
    void unregisterTag(GameObject& object);

    struct FirstFrameEntry {
        std::weak_ptr<Component> component;
        std::uint64_t frame; // the frame in which it was enabled
    };
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    Engine& engine_;
    std::vector<FirstFrameEntry> firstFrames_;
    std::vector<FirstFrameEntry> due_; // this frame's first frames; its memory kept
    // The every-frame list, walked in place: a component that leaves it (switched off,
    // destroyed, no per-frame work) leaves a hole, so that the walk reads nothing but this
    // array and the components it calls; holes are swept after the walk.
    SlotList<Component*> everyFrame_;
    using TagIndex =
        std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>>;
    TagIndex tags_;
    TagIndex::value_type* lastTag_ = nullptr; // the bucket that an object joined last
    std::vector<std::shared_ptr<GameObject>> pendingDestroy_;
    std::size_t objectCount_ = 0;
};

} // namespace engine
