/*
 * Runs a small state machine over named states and keeps a playback time in seconds for the
 * current one. Each frame a transition may change the state, then the time advances by the
 * effective speed. `play` and the transitions both switch through `enter`, which sets the name and
 * the start time together. Parameters set at run time lie over the configured initial values,
 * which stay unchanged.
 */
#include "platform/engine/Animator.hpp"

#include "platform/engine/Engine.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool fromAnyState(const AnimatorTransition& t) {
    return t.from.empty() || t.from == "*";
}

} // namespace

void Animator::play(std::string_view state, int layer, double normalizedTime) {
    if (layer != -1 && layer != 0) {
        engine().log().warning(describe() + ": no layer " + std::to_string(layer));
        return;
    }
    const AnimatorState* s = findState(state);
    if (s == nullptr) {
        warn("state", state);
        return;
    }
    enter(*s, normalizedTime);
}

void Animator::setFloat(std::string_view name, float value) {
    if (!floatParameters.contains(name)) {
        warn("float parameter", name);
        return;
    }
    // Kept apart from `floatParameters`, so that clearing `floats_` in `onEnable` brings the
    // initial values back.
    floats_.insert_or_assign(std::string(name), value);
}

float Animator::getFloat(std::string_view name) const {
    const auto initial = floatParameters.find(name);
    if (initial == floatParameters.end()) {
        warn("float parameter", name);
        return 0;
    }
    const auto set = floats_.find(name);
    return set != floats_.end() ? set->second : initial->second;
}

void Animator::setBool(std::string_view name, bool value) {
    if (!boolParameters.contains(name)) {
        warn("bool parameter", name);
        return;
    }
    bools_.insert_or_assign(std::string(name), value);
}

bool Animator::getBool(std::string_view name) const {
    const auto initial = boolParameters.find(name);
    if (initial == boolParameters.end()) {
        warn("bool parameter", name);
        return false;
    }
    const auto set = bools_.find(name);
    return set != bools_.end() ? set->second : initial->second;
}

const std::string& Animator::currentState() const {
    return current_.empty() ? defaultState : current_;
}

double Animator::normalizedTime() const {
    const AnimatorState* s = current();
    return s != nullptr && s->length > 0 ? time_ / s->length : 0;
}

void Animator::onEnable() {
    current_.clear();
    time_ = 0;
    floats_.clear();
    bools_.clear();
}

// Only reports bad names, and changes nothing. The code that runs each frame passes over them
// silently, so this is where they show up in the log.
void Animator::onFirstFrame() {
    if (!defaultState.empty() && findState(defaultState) == nullptr) {
        warn("state", defaultState);
    }
    for (const auto& s : states) {
        if (!s.speedParameter.empty() && !floatParameters.contains(s.speedParameter)) {
            warn("float parameter", s.speedParameter);
        }
    }
    for (const auto& t : transitions) {
        if (!fromAnyState(t) && findState(t.from) == nullptr) {
            warn("state", t.from);
        }
        if (findState(t.to) == nullptr) {
            warn("state", t.to);
        }
        if (!boolParameters.contains(t.boolParameter)) {
            warn("bool parameter", t.boolParameter);
        }
    }
}

void Animator::everyFrame() {
    // Comes before the time advances, so a state entered here already moves on by this frame's
    // delta.
    takeTransition();
    const AnimatorState* s = current();
    if (s == nullptr) {
        return;
    }
    // Written as a negation so that a NaN length also ends here; a zero length would make the
    // `fmod` below give NaN.
    if (!(s->length > 0)) {
        time_ = 0;
        return;
    }
    time_ += engine().time().deltaTime() * static_cast<double>(effectiveSpeed(*s));
    if (s->loop) {
        // `fmod` keeps the sign of the time, hence the correction below when playing backwards:
        // with length 2, a time of -0.25 becomes 1.75.
        time_ = std::fmod(time_, s->length);
        if (time_ < 0) {
            time_ += s->length;
        }
    } else {
        time_ = std::clamp(time_, 0.0, s->length);
    }
}

const AnimatorState* Animator::findState(std::string_view name) const {
    // The first of several states with the same name wins. The pointer leads into `states`, so it
    // must not be kept across a change to that vector.
    const auto it = std::find_if(states.begin(), states.end(),
                                 [name](const AnimatorState& s) { return s.name == name; });
    return it != states.end() ? &*it : nullptr;
}

float Animator::playbackSpeed() const {
    const AnimatorState* s = current();
    return s == nullptr ? 0 : effectiveSpeed(*s);
}

float Animator::effectiveSpeed(const AnimatorState& state) const {
    // An unknown speed parameter was reported at the first frame; it counts as 1.
    if (state.speedParameter.empty() || !floatParameters.contains(state.speedParameter)) {
        // Returning before `getFloat` avoids a warning on every frame.
        return state.speed;
    }
    return state.speed * getFloat(state.speedParameter);
}

void Animator::enter(const AnimatorState& state, double normalizedTime) {
    current_ = state.name;
    if (!std::isfinite(normalizedTime)) {
        // The speed parameter is read at this moment, so a `setFloat` meant to reverse the state
        // must come before the switch.
        time_ = effectiveSpeed(state) < 0 ? state.length : 0;
    } else if (state.loop) {
        // Subtracting the floor wraps negative values too: -0.25 becomes 0.75, while 1 becomes 0,
        // the start of the loop.
        const double wrapped = normalizedTime - std::floor(normalizedTime);
        time_ = wrapped * state.length;
    } else {
        time_ = std::clamp(normalizedTime, 0.0, 1.0) * state.length;
    }
}

void Animator::takeTransition() {
    const std::string& now = currentState();
    for (const auto& t : transitions) {
        // Leaving out transitions to the current state keeps a parameter that holds its value from
        // restarting that state every frame.
        if ((fromAnyState(t) || t.from == now) && t.to != now &&
            boolParameters.contains(t.boolParameter) && getBool(t.boolParameter) == t.value) {
            // An unknown target does not end the search: a later transition can still be taken.
            // `now` may refer to `current_`, which `enter` overwrites, so the return must follow
            // directly.
            if (const AnimatorState* target = findState(t.to)) {
                enter(*target, kKeepDefault);
                return;
            }
        }
    }
}

void Animator::warn(std::string_view what, std::string_view name) const {
    engine().log().warning(describe() + ": no " + std::string(what) + " named '" +
                           std::string(name) + "'");
}

} // namespace engine
