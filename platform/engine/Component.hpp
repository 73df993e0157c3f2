#pragma once

#include "platform/engine/BlockPool.hpp"
#include "platform/engine/Event.hpp"
#include "platform/engine/Lifecycle.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Routine.hpp"
#include "platform/engine/RoutineScheduler.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class Engine;
class GameObject;
namespace detail {
struct Hooks;
}

/// The base of every component. A component lives on one scene object, which owns it; the
/// engine calls its hooks at fixed moments of the frame. Every hook does nothing by default,
/// so a component overrides only what it uses. Unless a hook's comment says otherwise, a hook
/// may destroy objects (its own included: the object is torn down at the end of the frame),
/// instantiate templates, activate and deactivate objects, start routines and request scene
/// loads (which take effect at the end of the frame).
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The class name, as scene data and log lines name it.
    virtual std::string_view typeName() const = 0;

    GameObject& gameObject() const { return *object_; }
    Engine& engine() const;

    /// True once the component or its object has been destroyed.
    bool isDestroyed() const;
    /// Where the component is in its lifecycle (see Lifecycle).
    Stage stage() const { return stage_; }
    /// A switched-off component gets no every-frame calls and no first frame until it is
    /// switched on again; switching calls `onDisable` / `onEnable`.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// True when the component is enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// "Type on 'path/of/object'", for log lines.
    std::string describe() const;

    /// Starts `routine`, owned by this component, running it at once up to its first
    /// suspension. The routine ends with this component's object.
    void startRoutine(Routine routine);
    std::size_t routineCount() const { return ties_ ? ties_->routines.size() : 0; }

    /// Connects `handler` to `event` (a widget's click, a slider's new value, another object's
    /// event) for as long as this component lives: the handler is not called once the
    /// component is destroyed, and the connection ends when the component is torn down. This
    /// is how a component listens to an event it does not own.
    template <class... A, class F> void listen(Event<A...>& event, F handler) {
        ties().connections.push_back(event.connect([this, handler = std::move(handler)](A... args) {
            if (!isDestroyed()) {
                handler(args...);
            }
        }));
    }

protected:
    /// Once, when the component's object is created, loaded or instantiated, before any
    /// first frame of its scene; for a component added to a live object, inside `addComponent`.
    virtual void onCreation() {}
    /// Each time the component becomes active and enabled; right after `onCreation` when it
    /// starts so.
    virtual void onEnable() {}
    /// Each time it stops being active and enabled, and before `onDestroy` when it was.
    virtual void onDisable() {}
    /// Once, before its first `everyFrame`, in the first frame in which it is active and
    /// enabled (the frame after its creation at the earliest). The order of the first frames
    /// of different components is not fixed.
    virtual void onFirstFrame() {}
    /// Once per frame while active and enabled. The default marks the component as having no
    /// per-frame work, so the engine stops visiting it after one call: only components that
    /// override it pay for it.
    virtual void everyFrame() { hasEveryFrame_ = false; }
    /// A collider entered this object's trigger volume (after the physics step).
    virtual void triggerEnter(Collider& /*other*/) {}
    /// A collider is inside this object's trigger volume: every physics step, for each one.
    virtual void triggerStay(Collider& /*other*/) {}
    /// A collider left this object's trigger volume, or was deactivated or destroyed in it.
    virtual void triggerExit(Collider& /*other*/) {}
    /// A configured value was changed at authoring time, through the component registry.
    virtual void onEdit() {}
    /// When the object is torn down at the end of the frame in which it was destroyed. It may
    /// not instantiate or start routines.
    virtual void onDestroy() {}

    /// Tests a reference that a step needs (a Ref, an asset, a template): true when it is set
    /// and live. When it is absent the caller skips that step; the first time for this field,
    /// one error line names this component, its object and the field (see `reportFault`).
    template <class R> bool require(const R& ref, std::string_view field) const {
        if (ref) {
            return true;
        }
        reportMissing(field);
        return false;
    }
    /// "<describe()>: required reference '<field>' is not set; the operation is skipped", once
    /// per field for the component's life.
    void reportMissing(std::string_view field) const;
    /// One error line "<describe()>: <fault>" for a configuration fault met at run time, the
    /// first time this component meets it; the same fault later is not logged again. The
    /// caller skips the step that needed what is missing.
    void reportFault(std::string_view fault) const;

private:
    friend class Lifecycle;
    friend class RoutineScheduler;
    friend struct detail::Hooks;

    void adoptRoutine(RoutineScheduler::Id id) { ties().routines.push_back(id); }
    void forgetRoutine(RoutineScheduler::Id id);
    /// The mark that tells the scheduler this component's routines may no longer resume: its
    /// object's "destroyed" flag. While a routine of the component lives, the flag says the
    /// same as `isDestroyed`: the component's own mark is set only as its routines are ended.
    const bool& destroyedMark() const;

    // What an every-frame visit reads comes first, beside the virtual table pointer.
    bool hasEveryFrame_ = true;
    Stage stage_ = Stage::Attached;
    bool enabled_ = true;
    int everyFrameSlot_ = -1;      // place in the engine's every-frame list while on it
    GameObject* object_ = nullptr; // the owner; outlives the component
    // What the component holds that ends with it, kept apart (made by the first routine or
    // connection): most components have neither, and a small component packs more of its
    // neighbours into the caches that a frame's walk reads.
    struct Ties {
        std::vector<RoutineScheduler::Id> routines;
        std::vector<Connection> connections;
    };
    Ties& ties() {
        if (!ties_) {
            ties_ = std::make_unique<Ties>();
        }
        return *ties_;
    }
    std::unique_ptr<Ties> ties_;
};

/// A new component of type T, in the components' pool: components made one after another lie side
/// by side, so that a frame's walk over them reads memory in order. Every component the engine
/// or the scene data makes comes from here.
template <class T, class... Args> std::shared_ptr<T> makeComponent(Args&&... args) {
    return std::allocate_shared<T>(detail::PoolAllocator<T, detail::componentPool>(),
                                   std::forward<Args>(args)...);
}

namespace detail {
/// Calls the hooks; for the engine's own systems (physics, scene data, tests).
struct Hooks {
    static void triggerEnter(Component& c, Collider& other) { c.triggerEnter(other); }
    static void triggerStay(Component& c, Collider& other) { c.triggerStay(other); }
    static void triggerExit(Component& c, Collider& other) { c.triggerExit(other); }
    static void onEdit(Component& c) { c.onEdit(); }
};
} // namespace detail

} // namespace engine
