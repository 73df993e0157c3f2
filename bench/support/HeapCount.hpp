#pragma once

#include <cstdint>

namespace bench {

/// What the heap of this program holds, as counted by the malloc family and the global operator
/// new / delete that every benchmark program links in (C libraries' allocations included). The counts cover all threads; the benchmarks run on one.
struct HeapCount {
    std::uint64_t allocations = 0; ///< allocations since the program started
    std::int64_t liveBytes = 0;    ///< usable bytes of the blocks not yet deleted

    static HeapCount now();
    /// The most live bytes since the program started or the last `resetPeak`.
    static std::int64_t peakLiveBytes();
    /// Starts a new peak from the bytes live now.
    static void resetPeak();
};

} // namespace bench
