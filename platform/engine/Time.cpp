/*
 * Derives both clocks from a frame count times the step, instead of summing steps.
 */
#include "platform/engine/Time.hpp"

namespace engine {

void Time::beginFrame() {
    const double delta = realStep_ * static_cast<double>(scale_);
    // A changed step or scale starts a new run from the seconds already reached.
    if (runFrames_ == 0 || delta != delta_ || realStep_ != runRealStep_) {
        runFrames_ = 0;
        runRealStep_ = realStep_;
        runStartTime_ = time_;
        runStartRealTime_ = realTime_;
        delta_ = delta;
    }
    ++frame_;
    ++runFrames_;
    const auto frames = static_cast<double>(runFrames_);
    time_ = runStartTime_ + frames * delta_;
    realTime_ = runStartRealTime_ + frames * runRealStep_;
}

} // namespace engine
