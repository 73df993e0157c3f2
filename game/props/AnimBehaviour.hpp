#pragma once

#include "platform/engine/Animator.hpp"
#include "platform/engine/Component.hpp"

#include <string_view>

namespace game {

/// Plays the animator state "cubeanimation" of its own object once at its first frame, and
/// backwards each time the A key goes down (once per press, not while held): it sets the
/// animator's float "Direction" to -1, then plays the state again. Both plays pass layer -1
/// and `Animator::kKeepDefault`, so a state whose speed "Direction" multiplies runs from its
/// end when played backwards. "Direction" is never set back.
///
/// The animator is looked up on the object at each use. Without one nothing is played, and one
/// error line is written the first time.
class AnimBehaviour : public engine::Component {
public:
    std::string_view typeName() const override { return "AnimBehaviour"; }

protected:
    void onFirstFrame() override;
    void everyFrame() override;

private:
    /// The animator on the component's own object; null, reported once, when there is none.
    engine::Animator* animator();
};

} // namespace game
