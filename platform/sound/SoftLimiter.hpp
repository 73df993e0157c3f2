#pragma once

#include <cmath>

namespace sound {

/// The last stage of the mix before 16 bits: a sample-by-sample limiter with a smooth knee.
/// Below `kKnee` a sample passes unchanged, so a quiet mix is heard exactly as summed; above
/// it the curve bends (its slope is continuous at the knee) towards `kCeiling`, which no input
/// however loud reaches. Memoryless, so it adds no latency and the same sum always gives the
/// same output.
class SoftLimiter {
public:
    /// Full scale is 1. The knee sits at -6 dBFS, the ceiling at -0.6 dBFS.
    static constexpr float kKnee = 0.5f;
    static constexpr float kCeiling = 0.933f;

    static float apply(float x) {
        const float magnitude = std::abs(x);
        if (magnitude <= kKnee) {
            return x;
        }
        constexpr float room = kCeiling - kKnee;
        const float bent = kKnee + room * std::tanh((magnitude - kKnee) / room);
        return x < 0 ? -bent : bent;
    }
};

} // namespace sound
