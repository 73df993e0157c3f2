/*
 * Plays one fixed animator state at the first frame and again on each press of A, looking the
 * animator up through a shared helper that reports its absence.
 */
#include "game/props/AnimBehaviour.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

namespace {
constexpr std::string_view kState = "cubeanimation";
} // namespace

void AnimBehaviour::onFirstFrame() {
    if (engine::Animator* a = animator()) {
        a->play(kState, -1, engine::Animator::kKeepDefault);
    }
}

void AnimBehaviour::everyFrame() {
    if (!engine().input().keyDown(engine::Key::A)) {
        return;
    }
    if (engine::Animator* a = animator()) {
        // Set before `play`, so the restarted state begins with the new direction.
        a->setFloat("Direction", -1);
        a->play(kState, -1, engine::Animator::kKeepDefault);
    }
}

engine::Animator* AnimBehaviour::animator() {
    engine::Animator* a = gameObject().getComponent<engine::Animator>();
    if (a == nullptr) {
        // The string_view is turned into a std::string so that + can join it to the literals.
        reportFault("its object carries no Animator; '" + std::string(kState) + "' is not played");
    }
    return a;
}

} // namespace game
