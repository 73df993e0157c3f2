#pragma once

#include "platform/engine/FramePool.hpp"
#include "platform/engine/StandardLibrary.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

class RoutineScheduler;

/// A resumable routine: a C++20 coroutine that yields with `co_await nextFrame()` or
/// `co_await waitSeconds(s)` (RoutineScheduler.hpp). Calling a routine function only creates it;
/// nothing runs until a component starts it with `Component::startRoutine`, which runs its body at
/// once, inside the starting call, up to its first suspension. A started routine is owned by its
/// component and ends with the component's object.
class Routine {
public:
    struct promise_type {
        // Set by the scheduler as it starts the routine, here so that resuming a routine and
        // queueing its next wait touch nothing but its frame and the queue.
        RoutineScheduler* scheduler = nullptr; // where the awaitables queue its waits
        const bool* ownerGone = nullptr;       // the owner's "destroyed" mark
        std::uint32_t slot = 0;
        std::uint32_t queued = 0; // index in the frame queue of its last frame wait

        // Frames from the routines' pool: see FramePool.
        static void* operator new(std::size_t size) { return detail::FramePool::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::FramePool::release(frame, size);
        }

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        /// A failure ends the routine (it counts as finished) and leaves `resume` for the
        /// scheduler to report.
        void unhandled_exception() { throw; }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    /// Hands the coroutine over to the scheduler. Called by the engine only.
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

} // namespace engine
