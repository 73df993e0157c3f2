#pragma once

#include "platform/engine/Engine.hpp"

namespace testing_support {

/// Runs frames until one more fixed physics step has run (at 60 fps some frames have none).
inline void runUntilFixedStep(engine::Engine& e) {
    int steps = 0;
    const engine::Connection counter = e.fixedStep().connect([&steps](double) { ++steps; });
    while (steps == 0) {
        e.step();
    }
}

} // namespace testing_support
