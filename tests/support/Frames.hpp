#pragma once

#include "platform/engine/Engine.hpp"

#include <cstdint>

namespace testing_support {

/// An engine configuration with quarter-second frames: every playback position, state time
/// and particle birth that tests follow frame by frame falls exactly on a frame.
inline engine::EngineConfig quarterSecondFrames(std::uint64_t seed = 0) {
    engine::EngineConfig config;
    config.realStep = 0.25;
    config.seed = seed;
    return config;
}

} // namespace testing_support
