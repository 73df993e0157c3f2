#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

/// Timers keyed by a deadline in seconds of a clock that never goes back, handed back in order
/// of deadline, then of addition. A hierarchical timing wheel: three levels of 256 buckets
/// (1/256 s, 1 s and 256 s wide: about 18 hours ahead of the clock) and an overflow list beyond.
/// Adding a timer and taking a due one cost the same however many timers sleep; a timer moves
/// down a level at most three times on its way, and only the timers that fall due are sorted.
/// A bucket is a list of blocks of timers, so that going through one reads memory in order;
/// the blocks come from one pool that is reused: once it has grown to the largest number of
/// timers held at once, adding costs no allocation.
template <class Payload> class TimerWheel {
public:
    /// Adds a timer due at `due` seconds. An infinite or NaN deadline never falls due.
    void add(double due, Payload payload) {
        const std::uint64_t order = order_++;
        if (due <= collected_) {
            // Due in the pass that is being taken: it goes in its place there, after the timers
            // of the same deadline.
            const auto at =
                std::upper_bound(due_.begin() + static_cast<std::ptrdiff_t>(next_), due_.end(), due,
                                 [](double d, const Timer& t) { return d < t.due; });
            due_.insert(at, {due, order, payload});
            return;
        }
        place({due, order, payload});
    }

    /// Takes the next timer due at or before `limit`: the earliest deadline first, and of equal
    /// deadlines the one added first. Timers added meanwhile that are due by `limit` come out in
    /// the same pass, in their place. `limit` never decreases from one call to the next.
    std::optional<Payload> popDue(double limit) {
        if (limit > collected_) {
            collect(limit);
        }
        if (next_ == due_.size()) {
            due_.clear();
            next_ = 0;
            return std::nullopt;
        }
        return due_[next_++].payload;
    }

    /// The timer that `popDue` hands back `ahead` calls after the next one, when the pass
    /// being taken holds it already; for fetching what it will need ahead of time.
    const Payload* peekDue(std::size_t ahead) const {
        return next_ + ahead < due_.size() ? &due_[next_ + ahead].payload : nullptr;
    }

private:
    static constexpr int kBits = 8;
    static constexpr std::uint64_t kMask = (1u << kBits) - 1;
    static constexpr int kLevels = 3;
    /// A power of two, so that a deadline converts to its tick without rounding.
    static constexpr double kTicksPerSecond = 256;
    static constexpr std::uint64_t kNever = std::uint64_t{1} << 62;
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    struct Timer {
        double due;
        std::uint64_t order;
        Payload payload;
    };
    static constexpr std::uint32_t kPerBlock = 32;
    struct Block {
        std::array<Timer, kPerBlock> timers;
        std::uint32_t count = 0;
        std::uint32_t next = kNone;
    };
    /// A bucket: a chain of blocks, its timers in the order they arrived.
    struct List {
        std::uint32_t head = kNone;
        std::uint32_t tail = kNone;
    };

    static std::uint64_t tickOf(double seconds) {
        const double ticks = seconds * kTicksPerSecond;
        if (!(ticks < static_cast<double>(kNever))) {
            return kNever; // parks in the overflow list for good
        }
        return ticks > 0 ? static_cast<std::uint64_t>(ticks) : 0;
    }

    void append(List& list, const Timer& timer) {
        if (list.tail == kNone || blocks_[list.tail].count == kPerBlock) {
            std::uint32_t block = freeBlocks_;
            if (block != kNone) {
                freeBlocks_ = blocks_[block].next;
                blocks_[block].count = 0;
                blocks_[block].next = kNone;
            } else {
                block = static_cast<std::uint32_t>(blocks_.size());
                blocks_.emplace_back();
            }
            (list.tail == kNone ? list.head : blocks_[list.tail].next) = block;
            list.tail = block;
        }
        Block& tail = blocks_[list.tail];
        tail.timers[tail.count++] = timer;
    }

    /// Empties `list`, handing each of its timers, in order, to `visit`, which may add to
    /// other lists or to this one again.
    template <class Visit> void drain(List& list, Visit visit) {
        std::uint32_t block = std::exchange(list, {}).head;
        while (block != kNone) {
            for (std::uint32_t i = 0; i < blocks_[block].count; ++i) {
                visit(Timer(blocks_[block].timers[i])); // a copy: `visit` may grow the pool
            }
            const std::uint32_t next = blocks_[block].next;
            blocks_[block].next = freeBlocks_;
            freeBlocks_ = block;
            block = next;
        }
    }

    /// Puts a timer in the bucket of its tick, seen from the cursor: the lowest level whose
    /// current rotation holds it. A deadline behind the cursor goes in the cursor's bucket.
    void place(const Timer& timer) {
        const std::uint64_t tick = std::max(tickOf(timer.due), cursor_);
        const std::uint64_t apart = tick ^ cursor_;
        int level = 0;
        while (level < kLevels && apart >> (kBits * (level + 1)) != 0) {
            ++level;
        }
        append(level < kLevels ? levels_[level][(tick >> (kBits * level)) & kMask] : overflow_,
               timer);
        ++counts_[level];
    }

    /// Places every timer of `list`, a bucket of `level`, anew from the cursor.
    void replace(List& list, int level) {
        drain(list, [&](const Timer& timer) {
            --counts_[level];
            place(timer);
        });
    }

    /// Moves the timers of `list`, a bucket of the lowest level, due at or before `limit` to
    /// the due list, keeping the others in their order.
    void take(List& list, double limit) {
        drain(list, [&](const Timer& timer) {
            if (timer.due <= limit) {
                due_.push_back(timer);
                --counts_[0];
            } else {
                append(list, timer);
            }
        });
    }

    /// Brings every timer due at or before `limit` into the due list, sorted. The buckets the
    /// cursor passes are wholly due; the one it stops at only in part. Where the low levels
    /// are empty, the cursor leaps to where the next level up has something to bring down.
    void collect(double limit) {
        const std::uint64_t target = tickOf(limit);
        const std::size_t first = due_.size();
        while (cursor_ < target) {
            int empty = 0;
            while (empty < kLevels && counts_[empty] == 0) {
                ++empty;
            }
            if (empty == 0) {
                take(levels_[0][cursor_ & kMask], limit);
                ++cursor_;
            } else {
                const std::uint64_t span = std::uint64_t{1} << (kBits * empty);
                cursor_ = std::min(target, (cursor_ | (span - 1)) + 1);
            }
            if ((cursor_ & kMask) == 0) {
                cascade();
            }
        }
        take(levels_[0][cursor_ & kMask], limit);
        collected_ = limit;
        // Usually in order already: waits tend to begin in deadline order, and buckets keep it.
        const auto earlier = [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        };
        const auto begin = due_.begin() + static_cast<std::ptrdiff_t>(first);
        if (!std::is_sorted(begin, due_.end(), earlier)) {
            std::sort(begin, due_.end(), earlier);
        }
    }

    /// At the start of a rotation of the lowest level: brings down what the levels above (and
    /// the overflow list, at the start of a rotation of the highest) hold for it.
    void cascade() {
        if ((cursor_ & ((std::uint64_t{1} << (kBits * kLevels)) - 1)) == 0) {
            replace(overflow_, kLevels);
        }
        for (int level = kLevels - 1; level >= 1; --level) {
            if ((cursor_ & ((std::uint64_t{1} << (kBits * level)) - 1)) == 0) {
                replace(levels_[level][(cursor_ >> (kBits * level)) & kMask], level);
            }
        }
    }

    std::vector<Block> blocks_;
    std::uint32_t freeBlocks_ = kNone; // the reusable blocks, linked through `next`
    std::array<std::array<List, kMask + 1>, kLevels> levels_{};
    List overflow_;
    std::array<std::size_t, kLevels + 1> counts_{}; // timers on each level, the overflow last
    /// The tick whose bucket holds the earliest timers; every bucket before it is empty.
    std::uint64_t cursor_ = 0;
    /// Every timer due at or before this deadline is in the due list.
    double collected_ = -std::numeric_limits<double>::infinity();
    std::vector<Timer> due_; // the pass being taken, sorted; `next_` is the next to hand back
    std::size_t next_ = 0;
    std::uint64_t order_ = 0;
};

} // namespace engine
