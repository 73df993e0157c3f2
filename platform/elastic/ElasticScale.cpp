#include "platform/elastic/ElasticScale.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace elastic {

namespace {
constexpr float kSettledSwing = 0.001f;
// Frame steps in float add up to a hair short of a whole second: a progress this close to its
// end has arrived, so a full shrink at rate 1 takes one second of frames.
constexpr float kArrival = 1e-4f;

float moveTowards(float progress, float end, float step) {
    return std::abs(end - progress) <= step + kArrival ? end
                                                       : progress + (end > progress ? step : -step);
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
    return wobbleAmplitude * std::exp(-std::max(0.0f, wobbleDamping) * wobbleTime_);
}

float ElasticScale::wobble() const {
    const float phase = 2 * std::numbers::pi_v<float> * wobbleFrequency * wobbleTime_;
    return std::max(0.0f, 1 + swing() * std::cos(phase));
}

bool ElasticScale::wobbleSettled() const {
    return std::abs(swing()) < kSettledSwing;
}

void ElasticScale::everyFrame() {
    const float dt = engine().time().deltaTime();
    wobbleTime_ += dt;
    const float step = std::max(0.0f, rate) * dt;
    progress_ = moveTowards(progress_, growing_ ? 1.0f : 0.0f, step);

    engine::GameObject& object = gameObject();
    if (!growing_ && progress_ == 0) {
        object.setLocalScale({});
        setEnabled(false);
    } else if (growing_ && progress_ == 1 && wobbleSettled()) {
        object.setLocalScale(base_);
        setEnabled(false);
    } else {
        object.setLocalScale(base_ * (wobble() * progress_));
    }
}

} // namespace elastic
