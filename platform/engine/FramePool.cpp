#include "platform/engine/FramePool.hpp"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace engine::detail {

namespace {

constexpr std::size_t kGrain = 64;   // a cache line: frames never share one
constexpr std::size_t kClasses = 16; // up to 1 KiB
constexpr std::size_t kChunk = 256 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

class Pool {
public:
    void* allocate(std::size_t size) {
        const std::size_t sizeClass = (size + kGrain - 1) / kGrain;
        const std::lock_guard lock(mutex_);
        if (FreeBlock* block = free_[sizeClass]; block != nullptr) {
            free_[sizeClass] = block->next;
            return block;
        }
        const std::size_t bytes = sizeClass * kGrain;
        if (left_ < bytes) {
            chunks_.push_back(std::make_unique<Line[]>(kChunk / kGrain));
            next_ = reinterpret_cast<std::byte*>(chunks_.back().get());
            left_ = kChunk;
        }
        void* frame = next_;
        next_ += bytes;
        left_ -= bytes;
        return frame;
    }
    void release(void* frame, std::size_t size) noexcept {
        const std::size_t sizeClass = (size + kGrain - 1) / kGrain;
        const std::lock_guard lock(mutex_);
        free_[sizeClass] = ::new (frame) FreeBlock{free_[sizeClass]};
    }

private:
    struct alignas(kGrain) Line {
        std::byte bytes[kGrain];
    };
    std::mutex mutex_;
    std::array<FreeBlock*, kClasses + 1> free_{};
    std::vector<std::unique_ptr<Line[]>> chunks_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
};

Pool& pool() {
    // Never destroyed: a frame may still be released while other statics are torn down.
    static Pool* const instance = new Pool;
    return *instance;
}

} // namespace

void* FramePool::allocate(std::size_t size) {
    if (size > kClasses * kGrain) {
        return ::operator new(size);
    }
    return pool().allocate(size);
}

void FramePool::release(void* frame, std::size_t size) noexcept {
    if (size > kClasses * kGrain) {
        ::operator delete(frame, size);
        return;
    }
    pool().release(frame, size);
}

} // namespace engine::detail
