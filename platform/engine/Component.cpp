/*
 * Ties a component to the object that owns it and, through that object, to the engine. Whether it
 * is live or active depends on its own stage and switch together with the object's state. Faults
 * are logged only when the engine's record has not met them before.
 */
#include "platform/engine/Component.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <algorithm>

namespace engine {

Engine& Component::engine() const {
    return object_->engine();
}

bool Component::isDestroyed() const {
    // A component without an object counts as destroyed; the null test must come before the object
    // is asked.
    return stage_ == Stage::Destroyed || object_ == nullptr || object_->isDestroyed();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !isDestroyed() && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored before the lifecycle is told, so that isActiveAndEnabled already gives the new answer
    // during that call.
    enabled_ = enabled;
    if (object_ != nullptr) {
        engine().lifecycle().enabledChanged(*this);
    }
}

std::string Component::describe() const {
    return std::string(typeName()) + " on '" + (object_ != nullptr ? object_->path() : "?") + "'";
}

void Component::startRoutine(Routine routine) {
    if (isDestroyed()) {
        return;
    }
    engine().routines().start(std::move(routine), *this);
}

void Component::forgetRoutine(RoutineScheduler::Id id) {
    if (!ties_) {
        return;
    }
    // Slot and generation must both match: forgetting slot 3, generation 1 leaves slot 3,
    // generation 2 in the list.
    std::erase_if(ties_->routines, [id](RoutineScheduler::Id r) {
        return r.slot == id.slot && r.generation == id.generation;
    });
}

const bool& Component::destroyedMark() const {
    return Lifecycle::destroyedMark(*object_);
}

void Component::reportMissing(std::string_view field) const {
    reportFault("required reference '" + std::string(field) +
                "' is not set; the operation is skipped");
}

void Component::reportFault(std::string_view fault) const {
    if (engine().reportedFaults().firstTime(*this, fault)) {
        engine().log().error(describe() + ": " + std::string(fault));
    }
}

} // namespace engine
