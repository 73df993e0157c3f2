#pragma once

#include <cstddef>

namespace engine::detail {

/// The memory of routines' coroutine frames: a BlockPool whose blocks are whole cache lines.
/// Routines started one after another get frames next to each other, so that resuming them in
/// that order reads memory in order, and starting or ending a routine costs no call of the
/// general allocator once the pool has grown. Safe to use from several threads.
class FramePool {
public:
    static void* allocate(std::size_t size);
    /// `size` is the one given to `allocate`.
    static void release(void* frame, std::size_t size) noexcept;
};

} // namespace engine::detail
