#pragma once

#include <benchmark/benchmark.h>

namespace bench {

/// A counter that reports CPU seconds per item when each iteration handles `items` items
/// (one call, one resumption, ...). scripts/bench compares benchmarks by such figures.
inline benchmark::Counter timePerItem(double items) {
    return benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate |
                                         benchmark::Counter::kInvert);
}

/// A counter that reports `total` (counted over the whole timed loop) per item, with
/// `itemsPerIteration` items in each iteration.
inline benchmark::Counter perItem(double total, benchmark::IterationCount iterations,
                                  double itemsPerIteration) {
    return benchmark::Counter(total / (static_cast<double>(iterations) * itemsPerIteration));
}

} // namespace bench
