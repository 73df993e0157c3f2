#pragma once

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace engine::detail {

/// Memory for many small blocks of a few sizes: blocks are carved in order from large chunks and
/// reused through one free list per size, so that blocks made one after another lie side by side
/// (a walk over them in that order reads memory in order) and making or freeing one costs no
/// call of the general allocator once the pool has grown. Blocks larger than the largest size
/// come from the general allocator. A pool keeps its chunks for as long as it lives.
///
/// Under the address sanitizer a free block and the uncarved rest of a chunk are poisoned, so a
/// use after free is still reported. Safe to use from several threads.
class BlockPool {
public:
    /// Sizes are rounded up to a multiple of `grain` bytes (a power of two, which is also the
    /// blocks' alignment); blocks up to `largest` bytes are pooled.
    BlockPool(std::size_t grain, std::size_t largest, std::size_t chunkBytes);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void* allocate(std::size_t size);
    /// `size` is the one given to `allocate`.
    void release(void* block, std::size_t size) noexcept;
    /// The blocks' alignment.
    std::size_t grain() const { return grain_; }

    /// Bytes of the chunks taken from the general allocator so far.
    std::size_t reservedBytes() const;
    /// Bytes of the blocks handed out and not released (each counted at its rounded size).
    std::size_t usedBytes() const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    std::size_t classOf(std::size_t size) const { return (size + grain_ - 1) / grain_; }

    const std::size_t grain_;
    const std::size_t largest_;
    const std::size_t chunkBytes_;
    mutable std::mutex mutex_;
    std::vector<FreeBlock*> free_; // by size class
    std::vector<std::byte*> chunks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t used_ = 0;
};

/// The pools of the engine's scene: one for components and one for objects, so that the
/// components a frame visits lie side by side, apart from their objects. Never destroyed: a
/// component may still be held by a package's listener, or by a static, after every engine
/// has ended.
BlockPool& componentPool();
BlockPool& objectPool();

/// A standard allocator over the pool that `pool` returns, for `std::allocate_shared` and
/// containers. It holds nothing, so a shared block's count costs no more than `make_shared`'s.
/// The pool must outlive every block allocated through it; a type aligned more strictly than
/// the pool's blocks comes from the general allocator.
template <class T, BlockPool& (*pool)()> class PoolAllocator {
public:
    using value_type = T;
    template <class U> struct rebind { using other = PoolAllocator<U, pool>; };

    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U, pool>&) {}

    T* allocate(std::size_t n) {
        if (alignof(T) > pool().grain()) {
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
        }
        return static_cast<T*>(pool().allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (alignof(T) > pool().grain()) {
            ::operator delete(p, std::align_val_t(alignof(T)));
            return;
        }
        pool().release(p, n * sizeof(T));
    }

    template <class U> bool operator==(const PoolAllocator<U, pool>&) const { return true; }
};

} // namespace engine::detail
