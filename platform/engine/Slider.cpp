/*
 * Clamps a slider's value and raises the change event only when the stored value differs.
 */
#include "platform/engine/Slider.hpp"

#include <algorithm>

namespace engine {

void Slider::setValue(float v) {
    const float old = value_;
    setValueWithoutNotify(v);
    if (value_ != old) {
        onValueChanged_.raise(value_);
    }
}

void Slider::setValueWithoutNotify(float v) {
    // std::clamp requires min <= max, so an inverted range stores v unclamped.
    value_ = minValue <= maxValue ? std::clamp(v, minValue, maxValue) : v;
}

} // namespace engine
