#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/Event.hpp"

namespace engine {

/// A UI slider: a value within [minValue, maxValue]. Setting the value clamps it; when the
/// value changes, the value-changed handlers get the new value.
class Slider : public Component {
public:
    std::string_view typeName() const override { return "Slider"; }

    float value() const { return value_; }
    /// Sets the value (clamped to the range); raises the event when it changed.
    void setValue(float v);
    /// Sets the value without raising the event.
    void setValueWithoutNotify(float v);
    float minValue = 0;
    float maxValue = 1;

    Event<float>& onValueChanged() { return onValueChanged_; }

private:
    float value_ = 0;
    Event<float> onValueChanged_;
};

} // namespace engine
