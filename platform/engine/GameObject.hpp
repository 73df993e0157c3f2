#pragma once

#include "platform/engine/BlockPool.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Ref.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Scene;

/// An object's components in order. The list lives in the objects' pool, beside the objects,
/// so that making and dropping an object costs no call of the general allocator.
using ComponentList =
    std::vector<std::shared_ptr<Component>,
                detail::PoolAllocator<std::shared_ptr<Component>, detail::objectPool>>;

/// A node of the scene graph: name, tag, layer, active flag, parent, ordered children, a
/// transform and its components. An object owns its children and its components; a scene
/// owns its root objects. Create objects through the Engine (`createObject`, `instantiate`)
/// or as children of a live object (`createChild`).
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    /// A new object, not in any scene yet, in the objects' pool (apart from the components).
    static std::shared_ptr<GameObject> make(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Engine& engine() const { return engine_; }
    /// The scene the object belongs to; null while a template is being built.
    Scene* scene() const { return scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// Names from the root down, joined with '/'.
    std::string path() const;

    /// The tag; "Untagged" by default.
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    /// Exact, case-sensitive comparison.
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    /// Layer 0..31.
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and all its ancestors.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object; components of the objects whose activity in the
    /// hierarchy changes get `onEnable` / `onDisable` at once, in tree order.
    void setActive(bool active);

    /// True once the object (or an ancestor) has been destroyed.
    bool isDestroyed() const { return destroyed_; }
    /// Destroys the object and its subtree: absent at once, torn down at the frame's end.
    void destroy();

    /// The parent; null for a root object. Valid only during the current call.
    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    /// Creates a child at the end of the children, at the parent's local origin.
    GameObject& createChild(std::string name);
    /// Moves the object under `parent`, or to the root of its scene when `parent` is null.
    /// With `keepWorld` the world position, rotation and scale stay as they were.
    void setParent(GameObject* parent, bool keepWorld = true);
    /// The first direct child of that name, or null.
    GameObject* findChild(std::string_view name) const;
    /// The descendant at a '/'-separated path of names below this object, or null.
    GameObject* findDescendant(std::string_view path) const;

    // Transform. Local values are relative to the parent; world values are derived from them
    // and kept until a local value here or above changes, so reading them costs no walk.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void setLocalPosition(Vector3 p);
    void setLocalRotation(Quaternion r);
    void setLocalScale(Vector3 s);
    Vector3 position() const { return world().position; }
    Quaternion rotation() const { return world().rotation; }
    /// The world scale, as the product of the local scales up the tree.
    Vector3 lossyScale() const { return world().scale; }
    void setPosition(Vector3 world);
    void setRotation(Quaternion world);
    /// Turns the object so that its forward (+Z) points at `target`, with world up (0, 1, 0).
    void lookAt(Vector3 target);
    /// Local to world, for a point.
    Vector3 transformPoint(Vector3 local) const;
    /// Differs from the value read with the world pose whenever that pose may have changed
    /// since (a local value here or above was set), so a reader who keeps both knows without
    /// comparing poses.
    std::uint32_t worldVersion() const { return worldVersion_; }

    /// The first component of kind T (or derived from it), or null. Valid during this call.
    template <class T> T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get());
                t != nullptr && c->stage() != Stage::Destroyed) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> Ref<T> getRef() const { return Ref<T>(getComponent<T>()); }
    /// The first component of kind T on this object or its descendants, or null.
    template <class T> T* getComponentInChildren() const {
        if (T* t = getComponent<T>()) {
            return t;
        }
        for (const auto& child : children_) {
            if (T* t = child->getComponentInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    /// Adds a new component. On a live object its `onCreation` (and `onEnable`, when active)
    /// run before this returns; while a template or scene is being built they wait for it.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto c = makeComponent<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    void attach(std::shared_ptr<Component> component);
    const ComponentList& components() const { return components_; }
    /// Makes room for that many components and children in all, for a builder that knows them
    /// beforehand: each list is then allocated once.
    void reserve(std::size_t components, std::size_t children);

private:
    friend class Lifecycle;

    struct WorldTransform {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale{1, 1, 1};
    };
    /// The world transform, worked out again first when a local value here or above changed.
    const WorldTransform& world() const {
        if (worldStale_) {
            updateWorld();
        }
        return world_;
    }
    void updateWorld() const;
    /// Marks the world transform of this object and its subtree as out of date.
    void invalidateWorld();

    void refreshActive(bool parentActive);
    void setSceneRecursive(Scene* scene);

    Engine& engine_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    ComponentList components_;
    std::string name_;
    std::string tag_ = "Untagged";
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    mutable WorldTransform world_;
    std::uint32_t worldVersion_ = 0;
    // Place in the engine's tag index while live: the bucket of its tag and the slot in it.
    std::vector<GameObject*>* tagBucket_ = nullptr;
    int tagSlot_ = -1;
    std::uint8_t layer_ = 0; // 0 to 31
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false; // part of a running scene: hooks are called
    bool destroyed_ = false;
    // Out of date: the world transform is worked out again at the next read. Whenever an
    // object's is, its whole subtree's is too.
    mutable bool worldStale_ = false;
    // Some child worked out its world transform since this object's was last marked out of
    // date; when false, every child's is out of date.
    mutable bool childFresh_ = false;
};

namespace detail {
/// The live object at a '/'-separated path of names, starting among `level`; null when none.
GameObject* findByPath(const std::vector<std::shared_ptr<GameObject>>& level,
                       std::string_view path);
} // namespace detail

} // namespace engine
