#pragma once

#include "platform/engine/Component.hpp"

#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One animation state of an Animator.
struct AnimatorState {
    std::string name{};
    double length = 0; ///< seconds at speed 1
    float speed = 1;   ///< playback speed; negative plays backwards
    /// A float parameter that multiplies `speed`; empty for none.
    std::string speedParameter{};
    /// Wraps around at either end instead of holding there.
    bool loop = false;
};

/// A switch between states, taken when the bool parameter has the given value.
struct AnimatorTransition {
    std::string from{}; ///< the state it leaves; "" or "*" for any state
    std::string to{};
    std::string boolParameter{};
    bool value = true;
};

/// A headless animator: one layer (index 0) of named states with a playback time, switched
/// by `play` and by bool transitions, and float and bool parameters.
///
/// Each frame (`everyFrame`, seconds of scaled game time) it first takes at most one
/// transition (the first in list order that leaves the current state, or any state, whose
/// parameter has the transition's value and that leads to another state), then advances the
/// state's time by delta x speed x the speed parameter's value. A non-looping state holds at
/// 0 or at its length; a looping one wraps around.
///
/// Each time the animator is enabled it starts over: the default state at time 0, every
/// parameter at its initial value. A call with an unknown state, layer or parameter writes
/// one warning line naming the animator's object and the name, and then does nothing (a get
/// returns 0 or false). The names used in the data are checked once, at the first frame: a
/// transition with an unknown name is never taken, an unknown speed parameter counts as 1.
class Animator : public Component {
public:
    std::string_view typeName() const override { return "Animator"; }

    /// Start time meaning "keep the default" (see `play`).
    static constexpr double kKeepDefault = -std::numeric_limits<double>::infinity();

    // Configured values.

    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    /// The state the animator is in when it is enabled; empty for none.
    std::string defaultState;
    /// The float parameters and their initial values.
    std::map<std::string, float, std::less<>> floatParameters;
    /// The bool parameters and their initial values.
    std::map<std::string, bool, std::less<>> boolParameters;

    // Operations.

    /// Switches to `state`, on `layer` (-1 for no particular layer, or 0, the only layer), at
    /// `normalizedTime` of its length (clamped to 0..1; wrapped for a looping state). Any
    /// non-finite start time, `kKeepDefault` by default, starts it from the beginning when its
    /// effective speed is zero or more and from its end when the speed is negative, so a state
    /// played backwards by its speed parameter runs from its end to its start. Playing the
    /// current state starts it over the same way.
    void play(std::string_view state, int layer = -1, double normalizedTime = kKeepDefault);

    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    /// The name of the current state; empty when there is none.
    const std::string& currentState() const;
    /// Seconds into the current state, in 0..length.
    double stateTime() const { return time_; }
    /// `stateTime` as a fraction of the state's length, in 0..1; 0 for a zero-length state.
    double normalizedTime() const;
    /// The current state's speed times its speed parameter: negative while it plays backwards;
    /// 0 when there is no current state.
    float playbackSpeed() const;
    /// Whether the data define a float (or bool) parameter of that name; never logs.
    bool hasFloat(std::string_view name) const { return floatParameters.contains(name); }
    bool hasBool(std::string_view name) const { return boolParameters.contains(name); }

protected:
    void onEnable() override;
    void onFirstFrame() override;
    void everyFrame() override;

private:
    const AnimatorState* findState(std::string_view name) const;
    const AnimatorState* current() const { return findState(currentState()); }
    float effectiveSpeed(const AnimatorState& state) const;
    void enter(const AnimatorState& state, double normalizedTime);
    void takeTransition();
    void warn(std::string_view what, std::string_view name) const;

    // The current state; empty means the default state (so data set after enabling counts).
    std::string current_;
    double time_ = 0;
    // Values set since the last enable; the others are at their initial values.
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
};

} // namespace engine
