/*
 * Scales an object every frame by the scale it had at creation, a decaying cosine and a linear
 * progress. `grow` and `shrink` only set state through `start`; `everyFrame` writes the scale and
 * switches the component off at the end of the movement.
 */
#include "platform/elastic/ElasticScale.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace elastic {

namespace {
constexpr float kSettledSwing = 0.001f;

// Moves the progress by `rate` per second over `seconds`; it arrives at `end` once the time
// it had left has passed, so a full shrink at rate 1 takes one second of frames.
double moveTowards(double progress, double end, double rate, double seconds) {
    const double distance = std::abs(end - progress);
    // Returning `end` itself, not a sum, is what lets `everyFrame` compare the progress with 0 and
    // 1 exactly. At rate 2, going from 0.75 to 1 has 0.125 s left.
    if (rate > 0 && engine::hasPassed(seconds, distance / rate)) {
        return end;
    }
    const double step = rate * seconds;
    return progress + (end > progress ? step : -step);
}
} // namespace

void ElasticScale::onCreation() {
    base_ = gameObject().localScale();
    if (baseIsZero()) {
        progress_ = 0;
    }
    setEnabled(false);
}

void ElasticScale::grow(bool restart) {
    // Without `restart` the growth goes on from the present progress, so turning back a half-done
    // shrink does not drop to zero first.
    if (restart) {
        progress_ = 0;
    }
    start(true);
}

void ElasticScale::shrink() {
    start(false);
}

void ElasticScale::start(bool growing) {
    if (baseIsZero()) {
        progress_ = 0;
    }
    growing_ = growing;
    wobbleTime_ = 0;
    setEnabled(true);
}

float ElasticScale::swing() const {
    const auto t = static_cast<float>(wobbleTime_);
    return wobbleAmplitude * std::exp(-std::max(0.0f, wobbleDamping) * t);
}

float ElasticScale::wobble() const {
    const auto t = static_cast<float>(wobbleTime_);
    const float phase = 2 * std::numbers::pi_v<float> * wobbleFrequency * t;
    return std::max(0.0f, 1 + swing() * std::cos(phase));
}

bool ElasticScale::wobbleSettled() const {
    // With the default values, 0.2 x e^(-6t) falls below 0.001 after about 0.88 s.
    return std::abs(swing()) < kSettledSwing;
}

void ElasticScale::everyFrame() {
    const double dt = engine().time().deltaSeconds();
    wobbleTime_ += dt;
    progress_ = moveTowards(progress_, growing_ ? 1 : 0, std::max(0.0f, rate), dt);

    engine::GameObject& object = gameObject();
    if (!growing_ && progress_ == 0) {
        object.setLocalScale({});
        setEnabled(false);
    } else if (growing_ && progress_ == 1 && wobbleSettled()) {
        object.setLocalScale(base_);
        setEnabled(false);
    } else {
        object.setLocalScale(base_ * (wobble() * progress()));
    }
}

} // namespace elastic
