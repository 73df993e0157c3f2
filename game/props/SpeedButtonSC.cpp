/*
 * Resets the time scale, looks up the two widgets, and binds a click handler that keeps tint, time
 * scale and `isRed` in step.
 */
#include "game/props/SpeedButtonSC.hpp"

#include "platform/engine/Colour.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

void SpeedButtonSC::onFirstFrame() {
    engine().time().setTimeScale(1);
    button = gameObject().getRef<engine::Button>();
    if (button) {
        buttonImage = button->gameObject().getRef<engine::Image>();
    }
    // Returning before `listen` means the click handler, which uses `buttonImage` unchecked, is
    // bound only when both were found.
    if (!button || !buttonImage) {
        reportFault("needs a Button and an Image on its object; slow motion is off");
        return;
    }
    buttonImage->colour = engine::Colour::red();
    listen(button->onClick(), [this] { ChangeColorAndSpeed(); });
}

void SpeedButtonSC::ChangeColorAndSpeed() {
    // `isRed` holds the state before the click: the first click finds true, sets green and 0.6,
    // then flips it to false.
    if (isRed) {
        buttonImage->colour = engine::Colour::green();
        engine().time().setTimeScale(slowMotionScale);
    } else {
        buttonImage->colour = engine::Colour::red();
        engine().time().setTimeScale(1);
    }
    isRed = !isRed;
}

} // namespace game
