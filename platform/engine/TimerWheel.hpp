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
/// of deadline, then of addition. A hierarchical timing wheel over ticks of 1/256 s: the lowest
/// level has 4,096 buckets of a tick (16 s ahead of the clock), the two above 256 buckets each
/// (16 s and about 68 minutes wide: about 12 days ahead), and an overflow list lies beyond.
/// Adding a timer and taking a due one cost the same however many timers sleep; a timer due
/// within 16 s is placed once, a later one moves down a level at most twice on its way, and
/// only the timers that fall due are sorted. A bucket is a list of blocks of timers, so that
/// going through one reads memory in order; the blocks come from one pool that is reused: once
/// it has grown to the largest number of timers held at once, adding costs no allocation.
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
        place(due, order, payload);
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
    static constexpr int kLevels = 3;
    /// The first bit of the tick that each level's buckets tell apart, the lowest first; the
    /// last is where the wheel ends.
    static constexpr std::array<int, kLevels + 1> kShift{0, 12, 20, 28};
    /// A power of two, so that a deadline converts to its tick without rounding.
    static constexpr double kTicksPerSecond = 256;
    static constexpr std::uint64_t kNever = std::uint64_t{1} << 62;
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

    /// Ticks in one bucket of `level`; at `kLevels`, in the whole wheel.
    static constexpr std::uint64_t span(int level) {
        return std::uint64_t{1} << kShift[static_cast<std::size_t>(level)];
    }
    static_assert(kShift[2] - kShift[1] == 8 && kShift[3] - kShift[2] == 8,
                  "the levels above the lowest have 256 buckets");

    struct Timer {
        double due;
        std::uint64_t order;
        Payload payload;
    };
    static constexpr std::uint32_t kPerBlock = 32;
    struct Block {
        std::array<Timer, kPerBlock> timers;
        std::uint32_t next = kNone;
    };
    /// A bucket: a chain of blocks, its timers in the order they arrived. Every block but the
    /// tail is full, and the bucket counts the tail's timers itself, so that adding one reads
    /// nothing of the block it writes.
    struct List {
        std::uint32_t head = kNone;
        std::uint32_t tail = kNone;
        std::uint32_t count = kPerBlock; // in the tail; a list without blocks has no room either
    };

    static std::uint64_t tickOf(double seconds) {
        const double ticks = seconds * kTicksPerSecond;
        if (!(ticks < static_cast<double>(kNever))) {
            return kNever; // parks in the overflow list for good
        }
        return ticks > 0 ? static_cast<std::uint64_t>(ticks) : 0;
    }

    std::uint32_t newBlock() {
        const std::uint32_t block = freeBlocks_;
        if (block == kNone) {
            blocks_.emplace_back();
            return static_cast<std::uint32_t>(blocks_.size() - 1);
        }
        freeBlocks_ = blocks_[block].next;
        blocks_[block].next = kNone;
        return block;
    }

    // Timers go in and out by their fields, in registers: a timer written to the stack and
    // read back whole at once would wait for the store to reach the cache.
    void append(List& list, double due, std::uint64_t order, Payload payload) {
        if (list.count == kPerBlock) {
            const std::uint32_t block = newBlock();
            (list.tail == kNone ? list.head : blocks_[list.tail].next) = block;
            list.tail = block;
            list.count = 0;
        }
        Timer& timer = blocks_[list.tail].timers[list.count++];
        timer.due = due;
        timer.order = order;
        timer.payload = payload;
    }

    /// Empties `list`, handing each of its timers' fields, in order, to `visit`, which may add
    /// to other lists or to this one again.
    template <class Visit> void drain(List& list, Visit visit) {
        const List taken = std::exchange(list, {});
        std::uint32_t block = taken.head;
        while (block != kNone) {
            const std::uint32_t count = block == taken.tail ? taken.count : kPerBlock;
            if (const std::uint32_t next = blocks_[block].next; next != kNone) {
                // Blocks of one list lie apart: ask for the next while this one is read.
                const auto* bytes = reinterpret_cast<const char*>(&blocks_[next]);
                for (std::size_t at = 0; at < sizeof(Block); at += 64) {
                    __builtin_prefetch(bytes + at);
                }
            }
            for (std::uint32_t i = 0; i < count; ++i) {
                // Read afresh each time: `visit` may grow the pool.
                const Timer& timer = blocks_[block].timers[i];
                visit(timer.due, timer.order, timer.payload);
            }
            const std::uint32_t next = blocks_[block].next;
            blocks_[block].next = freeBlocks_;
            freeBlocks_ = block;
            block = next;
        }
    }

    /// Puts a timer in the bucket of its tick on the lowest level whose turn, counted from the
    /// cursor, reaches it: a timer less than 16 s ahead goes straight to the lowest level. A
    /// bucket is brought down at the first start of a turn below that it covers, which is its
    /// timers' turn, since none lies a whole turn of its level ahead. A deadline behind the
    /// cursor goes in the cursor's bucket.
    void place(double due, std::uint64_t order, Payload payload) {
        const std::uint64_t tick = std::max(tickOf(due), cursor_);
        const std::uint64_t ahead = tick - cursor_;
        int level = 0;
        while (level < kLevels && ahead >> kShift[static_cast<std::size_t>(level) + 1] != 0) {
            ++level;
        }
        append(level < kLevels ? bucket(level, tick) : overflow_, due, order, payload);
        ++counts_[static_cast<std::size_t>(level)];
    }

    List& bucket(int level, std::uint64_t tick) {
        const std::uint64_t index =
            (tick & (span(level + 1) - 1)) >> kShift[static_cast<std::size_t>(level)];
        return level == 0 ? lowest_[index] : upper_[static_cast<std::size_t>(level - 1)][index];
    }

    /// Places every timer of `list`, a bucket of `level`, anew from the cursor.
    void replace(List& list, int level) {
        drain(list, [&](double due, std::uint64_t order, const Payload& payload) {
            --counts_[static_cast<std::size_t>(level)];
            place(due, order, payload);
        });
    }

    /// Moves the timers of `list`, a bucket of the lowest level, due at or before `limit` to
    /// the due list, keeping the others in their order.
    void take(List& list, double limit) {
        drain(list, [&](double due, std::uint64_t order, const Payload& payload) {
            if (due <= limit) {
                due_.push_back({due, order, payload});
                --counts_[0];
            } else {
                append(list, due, order, payload);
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
            while (empty < kLevels && counts_[static_cast<std::size_t>(empty)] == 0) {
                ++empty;
            }
            if (empty == 0) {
                take(bucket(0, cursor_), limit);
                ++cursor_;
            } else {
                cursor_ = std::min(target, (cursor_ | (span(empty) - 1)) + 1);
            }
            if ((cursor_ & (span(1) - 1)) == 0) {
                cascade();
            }
        }
        take(bucket(0, cursor_), limit);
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
        if ((cursor_ & (span(kLevels) - 1)) == 0) {
            replace(overflow_, kLevels);
        }
        for (int level = kLevels - 1; level >= 1; --level) {
            if ((cursor_ & (span(level) - 1)) == 0) {
                replace(bucket(level, cursor_), level);
            }
        }
    }

    std::vector<Block> blocks_;
    std::uint32_t freeBlocks_ = kNone; // the reusable blocks, linked through `next`
    std::array<List, span(1)> lowest_{};
    std::array<std::array<List, 256>, kLevels - 1> upper_{};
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
