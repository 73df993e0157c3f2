#pragma once

#include "platform/engine/Routine.hpp"
#include "platform/engine/TimerWheel.hpp"

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

namespace engine {

class Component;
class Log;
class Time;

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
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 1;
    };
    struct TimedWait {
        Routine::Handle handle; // valid while the slot still has the id's generation
        Id id;
    };
    /// Resumes a routine whose owner's object still stands, and queues its next wait.
    void resume(Routine::Handle handle);
    void waitFrame(Routine::Handle handle);
    /// Clears the frame queue's entry of a routine that is ending.
    void unqueue(Routine::Handle handle);
    void fail(std::uint32_t slot, const std::exception_ptr& failure);
    void finish(std::uint32_t slot);

    const Time& time_;
    Log& log_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    // Routines waiting a frame; an empty handle is one that ended while it waited.
    std::vector<Routine::Handle> nextFrame_;
    std::vector<Routine::Handle> ready_;
    TimerWheel<TimedWait> timed_; // deadlines in scaled game time
    std::size_t live_ = 0;
};

} // namespace engine
