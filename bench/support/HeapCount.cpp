/*
 * Keeps running totals of heap use by wrapping glibc's allocator. Each allocating function takes
 * its block from a `__libc_` call and passes it through `counted`, which adds the block's usable
 * size to the live total and raises the peak if needed; `free` subtracts that size before the
 * block goes back. The operators at the end do no counting of their own, because they reach the
 * same totals through `malloc`, `aligned_alloc` and `free`. `HeapCount` only reads these shared
 * atomics, or restarts the peak.
 */
#include "support/HeapCount.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>
#include <new>

// The program's malloc family, replaced (glibc lets a program do so) so that the benchmarks
// count every allocation and every live byte, the C libraries' included; operator new and delete
// go through them. The blocks come from glibc's own allocator; their usable size is what they
// cost.

extern "C" {
// The replacements must call these names: calling `malloc` from inside `malloc` would recurse
// without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

// Constant-initialised, so the totals are valid even for allocations made before the program's
// constructors run.
std::atomic<std::uint64_t> allocationCount{0};
std::atomic<std::int64_t> liveByteCount{0};
std::atomic<std::int64_t> peakByteCount{0};

// A failed exchange reloads `peak`, so the loop ends once another thread has stored a higher one:
// with 500 live and a peak of 300 that becomes 600 meanwhile, 500 > 600 is false and 600 stays.
void raisePeak(std::int64_t live) {
    std::int64_t peak = peakByteCount.load(std::memory_order_relaxed);
    while (live > peak &&
           !peakByteCount.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

std::int64_t usable(void* p) {
    return static_cast<std::int64_t>(malloc_usable_size(p));
}

void* counted(void* p) {
    if (p != nullptr) {
        allocationCount.fetch_add(1, std::memory_order_relaxed);
        const auto size = usable(p);
        // `fetch_add` returns the old total, so the size is added again: 100 live bytes and a
        // block of 24 offer 124 as the peak.
        raisePeak(liveByteCount.fetch_add(size, std::memory_order_relaxed) + size);
    }
    return p;
}

// Must run before the block is released, since its size is read from the block itself.
void uncount(void* p) {
    if (p != nullptr) {
        liveByteCount.fetch_sub(usable(p), std::memory_order_relaxed);
    }
}

// A power of two shares no bit with the number below it: 16 & 15 is 0, but 24 & 23 is 16 and is
// refused.
bool validAlignment(std::size_t alignment) {
    return alignment >= sizeof(void*) && (alignment & (alignment - 1)) == 0;
}

// `malloc(0)` may return null, which `orThrow` would take for exhausted memory, so an empty
// request asks for one byte.
void* allocate(std::size_t size) {
    return std::malloc(size == 0 ? 1 : size);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    return aligned_alloc(align, size == 0 ? 1 : size);
}

void* orThrow(void* p) {
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

} // namespace

extern "C" {

void* malloc(std::size_t size) {
    return counted(__libc_malloc(size));
}

void* calloc(std::size_t count, std::size_t size) {
    return counted(__libc_calloc(count, size));
}

void* realloc(void* block, std::size_t size) {
    if (block == nullptr) {
        return malloc(size);
    }
    // Read first, because `block` may no longer exist after the call.
    const std::int64_t before = usable(block);
    void* moved = __libc_realloc(block, size);
    if (moved != nullptr) {
        // Only the difference counts, and it is negative when the block shrinks; a resize is not a
        // new allocation.
        const std::int64_t change = usable(moved) - before;
        raisePeak(liveByteCount.fetch_add(change, std::memory_order_relaxed) + change);
    } else if (size == 0) {
        liveByteCount.fetch_sub(before, std::memory_order_relaxed); // freed
    }
    return moved;
}

void* memalign(std::size_t alignment, std::size_t size) {
    return counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return counted(__libc_memalign(alignment, size));
}

// Reports failure by its return value and leaves `*out` untouched.
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (!validAlignment(alignment)) {
        return EINVAL;
    }
    void* p = counted(__libc_memalign(alignment, size));
    if (p == nullptr) {
        return ENOMEM;
    }
    *out = p;
    return 0;
}

void free(void* block) {
    uncount(block);
    __libc_free(block);
}

} // extern "C"

bench::HeapCount bench::HeapCount::now() {
    return {allocationCount.load(std::memory_order_relaxed),
            liveByteCount.load(std::memory_order_relaxed)};
}

std::int64_t bench::HeapCount::peakLiveBytes() {
    return peakByteCount.load(std::memory_order_relaxed);
}

void bench::HeapCount::resetPeak() {
    peakByteCount.store(liveByteCount.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

void* operator new(std::size_t size) {
    return orThrow(allocate(size));
}
void* operator new[](std::size_t size) {
    return orThrow(allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return orThrow(allocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return orThrow(allocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}

// The delete forms ignore size and alignment, as `free` needs only the pointer, for aligned blocks
// too.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
