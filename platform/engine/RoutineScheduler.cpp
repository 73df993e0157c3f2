#include "platform/engine/RoutineScheduler.hpp"

#include "platform/engine/Component.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

#include <exception>
#include <string>

namespace engine {

namespace {
// Each routine's frame is a heap block of its own, most likely out of the cache by the time
// it resumes: the resuming loops ask for the frames a few routines ahead.
constexpr std::size_t kAhead = 32;
void prefetchFrame(Routine::Handle handle) {
    __builtin_prefetch(handle.address());
    __builtin_prefetch(static_cast<char*>(handle.address()) + 64); // a frame spans two lines
}
} // namespace

RoutineScheduler::RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& slot : slots_) {
        if (slot.handle) {
            slot.handle.destroy();
        }
    }
}

RoutineScheduler::Id RoutineScheduler::start(Routine routine, Component& owner) {
    Routine::Handle handle = routine.release();
    if (!handle) {
        return {};
    }
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.handle = handle;
    slot.owner = &owner;
    handle.promise().ownerGone = &owner.destroyedMark();
    handle.promise().slot = index;
    ++live_;
    const Id id{index, slot.generation};
    owner.adoptRoutine(id);
    resume(handle);
    return id;
}

bool RoutineScheduler::running(Id id) const {
    return id.slot < slots_.size() && slots_[id.slot].generation == id.generation &&
           slots_[id.slot].handle;
}

void RoutineScheduler::stop(Id id) {
    if (running(id)) {
        slots_[id.slot].owner = nullptr; // the owner is ending it; no need to tell it
        unqueue(slots_[id.slot].handle);
        finish(id.slot);
    }
}

void RoutineScheduler::beginFrame() {
    // Routines that yield during this frame wait for the next one.
    ready_.swap(nextFrame_);
    nextFrame_.clear();
}

void RoutineScheduler::resumeDue() {
    for (std::size_t i = 0; i < ready_.size(); ++i) {
        if (i + kAhead < ready_.size()) {
            prefetchFrame(ready_[i + kAhead]);
        }
        if (ready_[i]) {
            resume(ready_[i]);
        }
    }
    ready_.clear();
    const double now = reachedBy(time_.time());
    while (const auto wait = timed_.popDue(now)) {
        if (const TimedWait* ahead = timed_.peekDue(kAhead)) {
            __builtin_prefetch(&slots_[ahead->id.slot]);
            prefetchFrame(ahead->handle);
        }
        if (running(wait->id)) { // else it ended while it waited
            resume(wait->handle);
        }
    }
}

void RoutineScheduler::resume(Routine::Handle handle) {
    Routine::promise_type& promise = handle.promise();
    if (*promise.ownerGone) {
        return; // its object is going; the routine ends at the frame's end
    }
    try {
        handle.resume();
    } catch (...) {
        fail(promise.slot, std::current_exception());
    }
    // Only a finished body or a failure ends a routine here: nothing stops a running one.
    if (handle.done()) {
        finish(promise.slot);
    } else if (hasPassed(0, promise.seconds)) {
        // Also a wait so short that it would be due at once: it would never leave this frame.
        waitFrame(handle);
    } else {
        timed_.add(time_.time() + promise.seconds,
                   {handle, {promise.slot, slots_[promise.slot].generation}});
    }
}

void RoutineScheduler::waitFrame(Routine::Handle handle) {
    handle.promise().queued = static_cast<std::uint32_t>(nextFrame_.size());
    nextFrame_.push_back(handle);
}

void RoutineScheduler::unqueue(Routine::Handle handle) {
    // A waiting routine has one entry at most, in either queue, at the index its last frame
    // wait took; an entry elsewhere there belongs to another routine.
    const std::uint32_t at = handle.promise().queued;
    for (auto* queue : {&nextFrame_, &ready_}) {
        if (at < queue->size() && (*queue)[at] == handle) {
            (*queue)[at] = {};
        }
    }
}

void RoutineScheduler::fail(std::uint32_t index, const std::exception_ptr& failure) {
    const Component* owner = slots_[index].owner;
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    log_.error("A routine of " + (owner != nullptr ? owner->describe() : std::string("?")) +
               " ended with an error: " + what);
}

void RoutineScheduler::finish(std::uint32_t index) {
    Slot& slot = slots_[index];
    const Id id{index, slot.generation};
    Component* owner = slot.owner;
    Routine::Handle handle = slot.handle;
    slot.handle = {};
    slot.owner = nullptr;
    ++slot.generation;
    freeSlots_.push_back(index);
    --live_;
    handle.destroy();
    if (owner != nullptr) {
        owner->forgetRoutine(id);
    }
}

} // namespace engine
