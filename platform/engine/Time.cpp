#include "platform/engine/Time.hpp"

namespace engine {

void Time::beginFrame() {
    ++frame_;
    delta_ = realStep_ * static_cast<double>(scale_);
    time_ += delta_;
    realTime_ += realStep_;
}

} // namespace engine
