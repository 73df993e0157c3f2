/*
 * Hands out small blocks by size class: first from that class's free list, then from the current
 * chunk, then from a new chunk. A released block goes to the head of its list, so the last one
 * freed is the first reused. One mutex guards the lists, the chunks and the counters; larger
 * requests bypass all of them.
 */
#include "platform/engine/BlockPool.hpp"

#include <cassert>
#include <new>
#include <sanitizer/asan_interface.h>

namespace engine::detail {

// Classes index the free lists directly, hence the extra entry: a grain of 8 and a largest size of
// 2048 need indices up to 256.
BlockPool::BlockPool(std::size_t grain, std::size_t largest, std::size_t chunkBytes)
    : grain_(grain), largest_(largest), chunkBytes_(chunkBytes), free_(classOf(largest) + 1) {
    assert((grain & (grain - 1)) == 0 && largest <= chunkBytes);
}

BlockPool::~BlockPool() {
    for (std::byte* chunk : chunks_) {
        ASAN_UNPOISON_MEMORY_REGION(chunk, chunkBytes_);
        ::operator delete(chunk, std::align_val_t(grain_));
    }
}

void* BlockPool::allocate(std::size_t size) {
    if (size > largest_) {
        return ::operator new(size);
    }
    // At a grain of 8, 20 bytes fall in class 3 and take 24.
    const std::size_t sizeClass = classOf(size);
    const std::size_t bytes = sizeClass * grain_;
    const std::lock_guard lock(mutex_);
    used_ += bytes;
    if (FreeBlock* block = free_[sizeClass]; block != nullptr) {
        // The link to the next free block lies inside this one, so the poison must go before it is
        // read.
        ASAN_UNPOISON_MEMORY_REGION(block, bytes);
        free_[sizeClass] = block->next;
        return block;
    }
    if (left_ < bytes) {
        // The rest of the old chunk is left unused: too small for this size, and sizes mix.
        chunks_.push_back(
            static_cast<std::byte*>(::operator new(chunkBytes_, std::align_val_t(grain_))));
        next_ = chunks_.back();
        left_ = chunkBytes_;
        ASAN_POISON_MEMORY_REGION(next_, left_);
    }
    void* block = next_;
    next_ += bytes;
    left_ -= bytes;
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
    return block;
}

void BlockPool::release(void* block, std::size_t size) noexcept {
    // The size alone tells where the block came from, so a different one could send it to the
    // wrong allocator or list.
    if (size > largest_) {
        ::operator delete(block, size);
        return;
    }
    const std::size_t sizeClass = classOf(size);
    const std::size_t bytes = sizeClass * grain_;
    const std::lock_guard lock(mutex_);
    used_ -= bytes;
    free_[sizeClass] = ::new (block) FreeBlock{free_[sizeClass]};
    // The link stays readable to the pool alone: it unpoisons a block before reading it.
    ASAN_POISON_MEMORY_REGION(block, bytes);
}

std::size_t BlockPool::reservedBytes() const {
    const std::lock_guard lock(mutex_);
    return chunks_.size() * chunkBytes_;
}

std::size_t BlockPool::usedBytes() const {
    const std::lock_guard lock(mutex_);
    return used_;
}

// Steps of 8 bytes: a block wastes less than malloc's header would.
BlockPool& componentPool() {
    // Only the pointer is static, so no destructor runs for the pool at exit.
    static BlockPool* const pool = new BlockPool(8, 2048, 64 * 1024);
    return *pool;
}

BlockPool& objectPool() {
    static BlockPool* const pool = new BlockPool(8, 2048, 64 * 1024);
    return *pool;
}

} // namespace engine::detail
