/*
 * Works out the blink from the time elapsed, not by counting switches, so slow frames cause no
 * drift.
 */
#include "platform/engine/Blinker.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <cmath>

namespace engine {

void Blinker::onEnable() {
    since_ = engine().time().time();
    show(true);
}

void Blinker::everyFrame() {
    if (period <= 0) {
        show(true);
        return;
    }
    // With a period of 0.8, 1.3 seconds leave 0.5, a phase of 0.625: off.
    const double phase = std::fmod(engine().time().time() - since_, double(period)) / period;
    show(phase < 0.5);
}

void Blinker::show(bool on) {
    for (const auto& child : gameObject().children()) {
        if (child->activeSelf() != on) {
            child->setActive(on);
        }
    }
}

} // namespace engine
