#pragma once

#include <cstddef>

namespace engine::detail {

/// The memory of routines' coroutine frames: blocks of a few sizes carved in order from large
/// chunks, and reused through one free list per size. Routines started one after another get
/// frames next to each other, so that resuming them in that order reads memory in order, and
/// starting or ending a routine costs no call of the general allocator once the pool has grown.
/// Larger frames come from the general allocator. Safe to use from several threads.
class FramePool {
public:
    static void* allocate(std::size_t size);
    /// `size` is the one given to `allocate`.
    static void release(void* frame, std::size_t size) noexcept;
};

} // namespace engine::detail
