#pragma once

#include "platform/engine/Routine.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Component;
class Log;
class Time;

/// Runs the engine's routines. Waiting costs no allocation once the queues have grown to
/// their working size, and a frame's cost follows the routines that fall due, not the
/// sleeping ones (timed waits sit in a heap ordered by deadline).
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

    // Used by the awaitables.
    void waitFrame(std::uint32_t slot);
    void waitUntil(std::uint32_t slot, double seconds);

private:
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 1;
    };
    struct Timed {
        double due;
        std::uint64_t order;
        Id id;
    };
    void resume(Id id);
    void finish(std::uint32_t slot);

    const Time& time_;
    Log& log_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Id> nextFrame_;
    std::vector<Id> ready_;
    std::vector<Timed> timed_; // min-heap on (due, order)
    std::uint64_t order_ = 0;
    std::size_t live_ = 0;
};

} // namespace engine
