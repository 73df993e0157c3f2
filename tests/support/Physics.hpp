#pragma once

#include "platform/engine/Engine.hpp"

namespace testing_support {

/// Runs frames until one more fixed physics step has run (at 60 fps some frames have none).
inline void runUntilFixedStep(engine::Engine& e) {
    int steps = 0;
    const int id = e.fixedStep().add([&steps](double) { ++steps; });
    while (steps == 0) {
        e.step();
    }
    e.fixedStep().remove(id);
}

} // namespace testing_support
