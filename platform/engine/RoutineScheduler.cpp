#include "platform/engine/RoutineScheduler.hpp"

#include "platform/engine/Component.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
bool later(const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}
} // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->waitFrame(h.promise().slot);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->waitUntil(h.promise().slot, seconds);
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
    }
    Slot& slot = slots_[index];
    slot.handle = handle;
    slot.owner = &owner;
    handle.promise().scheduler = this;
    handle.promise().slot = index;
    ++live_;
    const Id id{index, slot.generation};
    owner.adoptRoutine(id);
    resume(id);
    return id;
}

bool RoutineScheduler::running(Id id) const {
    return id.slot < slots_.size() && slots_[id.slot].generation == id.generation &&
           slots_[id.slot].handle;
}

void RoutineScheduler::stop(Id id) {
    if (running(id)) {
        slots_[id.slot].owner = nullptr; // the owner is ending it; no need to tell it
        finish(id.slot);
    }
}

void RoutineScheduler::waitFrame(std::uint32_t slot) {
    nextFrame_.push_back({slot, slots_[slot].generation});
}

void RoutineScheduler::waitUntil(std::uint32_t slot, double seconds) {
    if (seconds <= 0) {
        waitFrame(slot);
        return;
    }
    timed_.push_back({time_.time() + seconds, order_++, {slot, slots_[slot].generation}});
    std::push_heap(timed_.begin(), timed_.end(),
                   [](const Timed& a, const Timed& b) { return later(a, b); });
}

void RoutineScheduler::beginFrame() {
    // Routines that yield during this frame wait for the next one.
    ready_.swap(nextFrame_);
    nextFrame_.clear();
}

void RoutineScheduler::resumeDue() {
    for (std::size_t i = 0; i < ready_.size(); ++i) {
        resume(ready_[i]);
    }
    ready_.clear();
    // A deadline that the summed frame times reach up to rounding counts as reached.
    const double now = time_.time() + 1e-9;
    const auto cmp = [](const Timed& a, const Timed& b) { return later(a, b); };
    while (!timed_.empty() && timed_.front().due <= now) {
        std::pop_heap(timed_.begin(), timed_.end(), cmp);
        const Id id = timed_.back().id;
        timed_.pop_back();
        resume(id);
    }
}

void RoutineScheduler::resume(Id id) {
    if (!running(id)) {
        return; // ended while it waited
    }
    Routine::Handle handle = slots_[id.slot].handle;
    const Component* owner = slots_[id.slot].owner;
    if (owner != nullptr && owner->isDestroyed()) {
        return; // its object is going; the routine ends at the frame's end
    }
    handle.resume();
    // Only a finished body or a failure ends a routine here: nothing stops a running one.
    if (handle.promise().failure) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(handle.promise().failure);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        log_.error("A routine of " + (owner != nullptr ? owner->describe() : std::string("?")) +
                   " ended with an error: " + what);
        finish(id.slot);
    } else if (handle.done()) {
        finish(id.slot);
    }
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
