/*
 * Draws random integers and floats from a 64-bit Mersenne Twister, behind a queue of preset
 * integers that integer draws use up first. Float draws ignore the queue, and reseeding empties
 * it.
 */
#include "platform/engine/Random.hpp"

#include <cassert>

namespace engine {

void Random::seed(std::uint64_t seed) {
    gen_.seed(seed);
    queued_.clear();
}

std::uint64_t Random::next64() {
    return gen_();
}

int Random::range(int min, int max) {
    if (!queued_.empty()) {
        const int v = queued_.front();
        queued_.pop_front();
        assert(v >= min && (v < max || max <= min));
        return v;
    }
    if (max <= min) {
        return min;
    }
    // Rejection sampling keeps the draw uniform and independent of the standard library.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Cutting off the uneven top makes each remainder equally likely: for a span of 10 the limit
    // ends in ...610, and draws from ...610 to ...615 are repeated.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r = next64();
    while (r >= limit) {
        r = next64();
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::range(float min, float max) {
    // Keeps the top 53 bits, which a double holds exactly, so `unit` stays below 1.
    const double unit = static_cast<double>(next64() >> 11) * (1.0 / 9007199254740992.0);
    return static_cast<float>(min + (max - min) * unit);
}

void Random::queueResults(std::initializer_list<int> values) {
    queued_.insert(queued_.end(), values.begin(), values.end());
}

} // namespace engine
