#include "platform/engine/RoutineScheduler.hpp"

#include "platform/engine/Component.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

namespace engine {

namespace {
// Each routine's frame is a heap block of its own, most likely out of the cache by the time
// it resumes: the resuming loops ask for the frames a few routines ahead.
constexpr std::size_t kAhead = 32;
// A queue entry cleared by a stopped routine is a null handle: the second line's address is
// worked out as a number, so that it is never an offset from a null pointer.
void prefetchFrame(Routine::Handle handle) {
    const auto frame = reinterpret_cast<std::uintptr_t>(handle.address());
    __builtin_prefetch(handle.address());
    __builtin_prefetch(reinterpret_cast<const void*>(frame + 64)); // a frame spans two lines
}
} // namespace

// Inlined into the loops that resume due routines.
inline void RoutineScheduler::resume(Routine::Handle handle) {
    Routine::promise_type& promise = handle.promise();
    if (*promise.ownerGone) {
        return; // its object is going; the routine ends at the frame's end
    }
    try {
        handle.resume();
    } catch (...) {
        fail(promise.slot, std::current_exception());
    }
    // Only a finished body or a failure ends a routine here: nothing stops a running one. A
    // routine that suspended has queued its next wait already.
    if (handle.done()) {
        finish(promise.slot);
    }
}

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
        generations_.push_back(1);
    }
    Slot& slot = slots_[index];
    slot.handle = handle;
    slot.owner = &owner;
    handle.promise().scheduler = this;
    handle.promise().ownerGone = &owner.destroyedMark();
    handle.promise().slot = index;
    ++live_;
    const Id id{index, generations_[index]};
    owner.adoptRoutine(id);
    resume(handle);
    return id;
}

bool RoutineScheduler::running(Id id) const {
    // A slot changes generation as its routine ends, and ids start at generation 1.
    return id.slot < generations_.size() && generations_[id.slot] == id.generation;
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
    ready_.swap(frames_);
    frames_.clear();
}

void RoutineScheduler::resumeDue() {
    // The queue does not grow while it is walked: routines that wait a frame again go to the
    // other one. An entry may be cleared meanwhile, when its routine ends.
    const auto resumeAt = [this](Routine::Handle handle) {
        if (handle) {
            resume(handle);
        }
    };
    Routine::Handle* at = ready_.begin();
    Routine::Handle* const end = ready_.end();
    const auto left = [&at, end] { return static_cast<std::size_t>(end - at); };
    for (std::size_t i = 0; i < std::min(kAhead, left()); ++i) {
        prefetchFrame(at[i]);
    }
    for (; left() > kAhead; ++at) {
        prefetchFrame(at[kAhead]);
        resumeAt(*at);
    }
    for (; at != end; ++at) {
        resumeAt(*at);
    }
    ready_.clear();
    const double now = reachedBy(time_.time());
    std::size_t fetched = 0; // how many waits after the next one have been asked for
    while (const auto wait = timed_.popDue(now)) {
        fetched -= fetched > 0 ? 1 : 0;
        for (; fetched < kAhead; ++fetched) {
            const TimedWait* ahead = timed_.peekDue(fetched);
            if (ahead == nullptr) {
                break;
            }
            __builtin_prefetch(&generations_[ahead->id.slot]);
            prefetchFrame(ahead->handle);
        }
        if (running(wait->id)) { // else it ended while it waited
            resume(wait->handle);
        }
    }
}

void RoutineScheduler::waitSeconds(Routine::Handle handle, double seconds) {
    if (hasPassed(0, seconds)) {
        // Also a wait so short that it would be due at once: it would never leave this frame.
        waitFrame(handle);
        return;
    }
    const std::uint32_t slot = handle.promise().slot;
    timed_.add(time_.time() + seconds, {handle, {slot, generations_[slot]}});
}

void RoutineScheduler::unqueue(Routine::Handle handle) {
    // A waiting routine has one entry at most, in either queue, at the index its last frame
    // wait took; an entry elsewhere there belongs to another routine.
    const std::uint32_t at = handle.promise().queued;
    for (Queue* queue : {&frames_, &ready_}) {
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
    const Id id{index, generations_[index]};
    Component* owner = slot.owner;
    Routine::Handle handle = slot.handle;
    slot.handle = {};
    slot.owner = nullptr;
    ++generations_[index];
    freeSlots_.push_back(index);
    --live_;
    handle.destroy();
    if (owner != nullptr) {
        owner->forgetRoutine(id);
    }
}

void RoutineScheduler::Queue::swap(Queue& other) noexcept {
    std::swap(storage_, other.storage_);
    std::swap(end_, other.end_);
    std::swap(capacity_, other.capacity_);
}

void RoutineScheduler::Queue::grow() {
    const std::size_t count = size();
    const std::size_t capacity = std::max<std::size_t>(64, 2 * count);
    auto storage = std::make_unique<Routine::Handle[]>(capacity);
    std::copy(begin(), end_, storage.get());
    storage_ = std::move(storage);
    end_ = begin() + count;
    capacity_ = begin() + capacity;
}

} // namespace engine
