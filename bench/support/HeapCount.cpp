#include "support/HeapCount.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

// The program's global operator new and delete, replaced so that the benchmarks can count
// allocations and live bytes. Blocks come from malloc; their usable size is what they cost.

namespace {

std::atomic<std::uint64_t> allocationCount{0};
std::atomic<std::int64_t> liveByteCount{0};
std::atomic<std::int64_t> peakByteCount{0};

void raisePeak(std::int64_t live) {
    std::int64_t peak = peakByteCount.load(std::memory_order_relaxed);
    while (live > peak &&
           !peakByteCount.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

void* counted(void* p) {
    if (p != nullptr) {
        allocationCount.fetch_add(1, std::memory_order_relaxed);
        const auto size = static_cast<std::int64_t>(malloc_usable_size(p));
        raisePeak(liveByteCount.fetch_add(size, std::memory_order_relaxed) + size);
    }
    return p;
}

void* allocate(std::size_t size) {
    return counted(std::malloc(size == 0 ? 1 : size));
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    void* p = nullptr;
    const auto align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    return counted(posix_memalign(&p, align, size == 0 ? 1 : size) == 0 ? p : nullptr);
}

void release(void* p) noexcept {
    if (p != nullptr) {
        liveByteCount.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)),
                                std::memory_order_relaxed);
        std::free(p);
    }
}

void* orThrow(void* p) {
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

} // namespace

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

void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    release(p);
}
