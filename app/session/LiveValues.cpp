/*
 * Turns a name into the text of one live value, read from the object or animator at the moment of
 * the call. The values go through the scene data's own FieldKind formatting, so their text matches
 * that of configured fields. A name that nothing answers to gives nullopt rather than an error
 * text.
 */
#include "app/session/LiveValues.hpp"

#include "platform/engine/Animator.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/scenedata/FieldKind.hpp"

namespace app {

namespace {

std::string show(engine::Vector3 v) {
    return scenedata::FieldKind<engine::Vector3>::show(v);
}
std::string show(float v) {
    return scenedata::FieldKind<float>::show(v);
}

} // namespace

// Must list the same names that transform() compares against, since nothing ties the two together.
const char* LiveValues::transformNames() {
    return "position, rotation, scale, worldPosition, worldRotation, worldScale";
}

const char* LiveValues::animatorNames() {
    return "state, time, normalizedTime, speed or a parameter's name";
}

std::optional<std::string> LiveValues::transform(const engine::GameObject& o,
                                                 std::string_view name) {
    if (name == "position") {
        return show(o.localPosition());
    }
    if (name == "rotation") {
        return show(o.localRotation().eulerAngles());
    }
    if (name == "scale") {
        return show(o.localScale());
    }
    if (name == "worldPosition") {
        return show(o.position());
    }
    if (name == "worldRotation") {
        return show(o.rotation().eulerAngles());
    }
    if (name == "worldScale") {
        return show(o.lossyScale());
    }
    return std::nullopt;
}

// The fixed names are tested before the parameters, so a parameter called "speed" or "time" cannot
// be reached here under that name.
std::optional<std::string> LiveValues::animator(const engine::Animator& a, std::string_view name) {
    if (name == "state") {
        return scenedata::FieldKind<std::string>::show(a.currentState());
    }
    if (name == "time" || name == "normalizedTime") {
        return show(static_cast<float>(name == "time" ? a.stateTime() : a.normalizedTime()));
    }
    if (name == "speed") {
        return show(a.playbackSpeed());
    }
    if (a.hasFloat(name)) {
        return show(a.getFloat(name));
    }
    if (a.hasBool(name)) {
        return scenedata::FieldKind<bool>::show(a.getBool(name));
    }
    return std::nullopt;
}

} // namespace app
