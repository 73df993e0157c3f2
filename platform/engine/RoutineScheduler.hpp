#pragma once

#include "platform/engine/Routine.hpp"
#include "platform/engine/TimerWheel.hpp"

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Log;
class Time;
struct NextFrame;
struct WaitSeconds;

/// Runs the engine's routines. Waiting costs no allocation once the queues have grown to
/// their working size, and a frame's cost follows the routines that fall due, not the
/// sleeping ones (timed waits sit in a timing wheel over scaled game time). Routines due in
/// one frame resume in order: first those that waited a frame, in the order they suspended,
/// then the timed ones by deadline, of equal deadlines in the order their waits began.
class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, Log& log);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Identifies a started routine; stale once the routine has ended.
    struct Id {
        std::uint32_t slot = 0;
        std::uint32_t generation = 0;
    };

    /// Starts `routine` for `owner` and runs it up to its first suspension. Returns its id,
    /// which the owner keeps so that it can end its routines.
    Id start(Routine routine, Component& owner);
    /// Ends a routine at its suspension point. Never call it for the routine that is running.
    void stop(Id id);
    bool running(Id id) const;

    /// Makes routines that yielded a frame before this call due in the next `resumeDue`.
    /// Called by the engine at the start of each frame.
    void beginFrame();
    /// Resumes the routines that are due. Called by the engine once per frame.
    void resumeDue();

    std::size_t count() const { return live_; }

private:
    friend struct NextFrame;
    friend struct WaitSeconds;

    /// Routine handles in the order they were pushed, in one block. A push is a bounds check
    /// and a store inlined into the suspending routine; growing is a call apart, so that it
    /// costs the routine's code no registers.
    class Queue {
    public:
        std::uint32_t size() const { return static_cast<std::uint32_t>(end_ - begin()); }
        Routine::Handle& operator[](std::uint32_t i) { return begin()[i]; }
        Routine::Handle* begin() const { return storage_.get(); }
        Routine::Handle* end() const { return end_; }
        void push(Routine::Handle handle) {
            if (end_ == capacity_) [[unlikely]] {
                grow();
            }
            *end_++ = handle;
        }
        void clear() { end_ = begin(); }
        void swap(Queue& other) noexcept;

    private:
        [[gnu::noinline]] void grow();
        std::unique_ptr<Routine::Handle[]> storage_;
        Routine::Handle* end_ = nullptr;
        Routine::Handle* capacity_ = nullptr;
    };
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
    };
    struct TimedWait {
        Routine::Handle handle; // valid while the slot still has the id's generation
        Id id;
    };
    /// Queues the next wait of a suspending routine: the awaitables call these.
    void waitFrame(Routine::Handle handle) {
        handle.promise().queued = frames_.size();
        frames_.push(handle);
    }
    void waitSeconds(Routine::Handle handle, double seconds);
    /// Resumes a routine whose owner's object still stands; ends it if it finished or failed.
    void resume(Routine::Handle handle);
    /// Clears the frame queue's entry of a routine that is ending.
    void unqueue(Routine::Handle handle);
    void fail(std::uint32_t slot, const std::exception_ptr& failure);
    void finish(std::uint32_t slot);

    const Time& time_;
    Log& log_;
    std::vector<Slot> slots_;
    // Each slot's generation, apart: a timed wait coming due is checked against it alone.
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint32_t> freeSlots_;
    // Routines waiting a frame; an empty handle is one that ended while it waited.
    Queue frames_;                // those due in the next frame
    Queue ready_;                 // those due in this one
    TimerWheel<TimedWait> timed_; // deadlines in scaled game time
    std::size_t live_ = 0;
};

/// Awaitable: resume in the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().scheduler->waitFrame(h); }
    void await_resume() const noexcept {}
};

/// Awaitable: resume once `seconds` of scaled game time have passed (at the routine phase of
/// the first frame whose game time has reached the deadline). A wait of 0 or less waits one
/// frame. Under time scale 0.6, a 10-second wait lasts about 16.7 real seconds.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().scheduler->waitSeconds(h, seconds); }
    void await_resume() const noexcept {}
};

inline NextFrame nextFrame() {
    return {};
}
inline WaitSeconds waitSeconds(double seconds) {
    return {seconds};
}

} // namespace engine
