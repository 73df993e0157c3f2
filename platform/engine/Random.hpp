#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace engine {

/// The engine's seedable generator. The same seed gives the same draws on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : gen_(seed) {}

    void seed(std::uint64_t seed);
    /// A uniform integer in [min, max); min when the range is empty.
    int range(int min, int max);
    /// A uniform float in [min, max).
    float range(float min, float max);

    /// Makes the next integer draws return these values, in order, before the generator is
    /// used again. Lets a test fix a sequence of draws; each value must lie in its draw's range.
    void queueResults(std::initializer_list<int> values);

private:
    std::uint64_t next64();
    std::mt19937_64 gen_;
    std::deque<int> queued_;
};

} // namespace engine
