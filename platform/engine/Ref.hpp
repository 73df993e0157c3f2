#pragma once

#include <cassert>
#include <memory>

namespace engine {

/// A weak reference to a scene object or a component. It tests false once its target has
/// been destroyed, at once when `destroy` is called, even though the target is torn down only
/// at the end of the frame. Never keep a raw pointer into the scene across a frame or a
/// routine suspension; keep a Ref.
///
/// Reading a Ref costs no atomic read-modify-write: it keeps the target's address beside the weak
/// reference and only asks whether the target still exists (the engine runs on one thread, so a
/// target that exists at the start of a call outlives it).
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : target_(target), address_(target.get()) {}
    /// From a live target owned by the scene.
    Ref(T& target) : Ref(std::static_pointer_cast<T>(target.shared_from_this())) {}
    Ref(T* target) : Ref(target != nullptr ? Ref(*target) : Ref()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : target_(other.weak()), address_(other.address_) {}

    /// True while the target exists and has not been destroyed.
    explicit operator bool() const { return get() != nullptr; }

    /// The target, or null once it is absent. Valid only during the current call.
    T* get() const {
        return address_ != nullptr && !target_.expired() && !address_->isDestroyed() ? address_
                                                                                     : nullptr;
    }
    T* operator->() const {
        T* t = get();
        assert(t != nullptr && "use of an absent reference");
        return t;
    }
    T& operator*() const { return *operator->(); }

    /// The same target, whether or not it is still alive.
    bool sameTarget(const Ref& other) const {
        return !target_.owner_before(other.target_) && !other.target_.owner_before(target_);
    }
    void reset() {
        target_.reset();
        address_ = nullptr;
    }
    const std::weak_ptr<T>& weak() const { return target_; }

private:
    template <class U> friend class Ref;

    std::weak_ptr<T> target_;
    T* address_ = nullptr; // read only while `target_` has not expired
};

} // namespace engine
