/*
 * Runs a per-frame check that goes from an already active end object, through finding the car, to
 * the bounds and then the rest timer. The contact callback only sets `crashed_`; the frame check
 * reads it and decides. Once `ended_` is set, every later frame returns at once.
 */
#include "game/levels/RunEndConditions.hpp"

#include "game/PlayerCar.hpp"
#include "platform/engine/Engine.hpp"

namespace game {

void RunEndConditions::everyFrame() {
    if (ended_) {
        return;
    }
    if (runEnd && runEnd->activeSelf()) {
        // The finish got there first; this run has had its end.
        ended_ = true;
        contacts_.disconnect();
        return;
    }
    if (!watchPlayer()) {
        return;
    }
    if (outOfBounds(player_->position())) {
        end();
        return;
    }
    const engine::Rigidbody* body = body_.get();
    if (!crashed_ || body == nullptr) {
        return;
    }
    const engine::Vector3 v = body->velocity();
    // Squares are compared to spare a root: 0.5 m/s becomes 0.25. One faster frame puts the timer
    // back to 0, so the rest must be unbroken.
    still_ = dot(v, v) < restSpeed * restSpeed ? still_ + engine().time().deltaTime() : 0;
    if (still_ >= restSeconds) {
        end();
    }
}

bool RunEndConditions::watchPlayer() {
    if (player_) {
        return true;
    }
    engine::GameObject* player = engine().findWithTag(playerTag);
    if (player == nullptr) {
        return false;
    }
    player_ = player;
    body_ = player->getComponent<engine::Rigidbody>();
    // A newly found car must not inherit the crash or rest time of an earlier one.
    crashed_ = false;
    still_ = 0;
    contacts_.disconnect();
    if (engine::Rigidbody* body = body_.get()) {
        contacts_ = body->onContact().connect(
            [this](const engine::Contact& c) { crashed_ = crashed_ || c.impulse >= crashImpulse; });
    }
    return true;
}

bool RunEndConditions::outOfBounds(engine::Vector3 at) const {
    return at.x < boundsMin.x || at.y < boundsMin.y || at.z < boundsMin.z || at.x > boundsMax.x ||
           at.y > boundsMax.y || at.z > boundsMax.z;
}

void RunEndConditions::end() {
    // Set before `require`, so a missing `runEnd` still ends the checks.
    ended_ = true;
    contacts_.disconnect();
    if (require(runEnd, "runEnd")) {
        runEnd->setActive(true);
    }
}

} // namespace game
