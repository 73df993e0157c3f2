#include "platform/engine/FramePool.hpp"

#include "platform/engine/BlockPool.hpp"

namespace engine::detail {

namespace {

BlockPool& pool() {
    // A cache line per size step: frames never share one. Never destroyed: a frame may still be
    // released while other statics are torn down.
    static BlockPool* const instance = new BlockPool(64, 1024, 256 * 1024);
    return *instance;
}

} // namespace

void* FramePool::allocate(std::size_t size) {
    return pool().allocate(size);
}

void FramePool::release(void* frame, std::size_t size) noexcept {
    pool().release(frame, size);
}

} // namespace engine::detail
