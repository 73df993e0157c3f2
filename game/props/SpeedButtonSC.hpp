#pragma once

#include "platform/engine/Button.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Image.hpp"
#include "platform/engine/Ref.hpp"

#include <string_view>

namespace game {

/// Turns the UI button on its own object into a slow-motion switch. On its first frame it sets
/// the global time scale to 1, tints the button's image red and binds itself to the button's
/// click; each click then toggles between slow motion (time scale 0.6, green) and normal speed
/// (time scale 1, red). The time scale is global and outlives scenes: leaving a scene in slow
/// motion keeps 0.6 until something sets it again (the next instance's first frame, say).
///
/// The object must carry a Button and an Image. When either is missing the first frame still
/// sets the time scale to 1, then logs one error and binds nothing.
class SpeedButtonSC : public engine::Component {
public:
    std::string_view typeName() const override { return "SpeedButtonSC"; }

protected:
    void onFirstFrame() override;

private:
    static constexpr float slowMotionScale = 0.6f;

    /// The toggle, bound to the button's click.
    void ChangeColorAndSpeed();

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> buttonImage;
    bool isRed = true;
};

} // namespace game
