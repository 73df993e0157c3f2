#pragma once

#include "platform/engine/Component.hpp"

namespace engine {

/// Switches its object's children on and off together, `period` seconds of scaled game time a
/// whole blink (on for the first half), counted from when it was switched on: hazard lights,
/// a warning lamp. Switched off, it leaves the children as they were.
class Blinker : public Component {
public:
    std::string_view typeName() const override { return "Blinker"; }

    /// Seconds of scaled game time for one on-and-off; 0 or less keeps the children on.
    float period = 0.8f;

protected:
    void onEnable() override;
    void everyFrame() override;

private:
    void show(bool on);
    double since_ = 0;
};

} // namespace engine
