/*
 * Drives a slow-motion button through a small world that loads one-object scenes and clicks the
 * object's Button. The observed state is the engine's time scale, which outlives a scene, and the
 * colour of the Image, which belongs to the scene. The cases cover toggling, carrying slow motion
 * into another scene, and objects that lack a needed part.
 */
#include "game/props/SpeedButtonSC.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Image.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Colour;
using game::SpeedButtonSC;

namespace {

/// A scene whose object "Speed" carries the slow-motion button, with a Button and an Image
/// unless told otherwise.
engine::SceneDefinition speedScene(std::string name, bool withButton = true,
                                   bool withImage = true) {
    // The flags are captured by value because the builder runs when a scene is loaded, after this
    // function has returned.
    return {std::move(name), [withButton, withImage](engine::SceneBuilder& b) {
                engine::GameObject& o = b.addRoot("Speed");
                if (withButton) {
                    o.addComponent<engine::Button>();
                }
                if (withImage) {
                    o.addComponent<engine::Image>();
                }
                o.addComponent<SpeedButtonSC>();
            }};
}

class SpeedButtonWorld {
public:
    SpeedButtonWorld() {
        e.scenes().setBuildList(
            {speedScene("level1"), speedScene("level2"), speedScene("no button", false, true),
             speedScene("no image", true, false), speedScene("neither", false, false)});
    }
    /// Loads the scene and runs up to and including its first frame.
    void enter(const std::string& scene) {
        e.scenes().loadScene(scene);
        // One frame swaps the scene in and the next is the first frame of its objects, so a single
        // frame would leave the button not yet started.
        e.run(2);
    }
    engine::GameObject& speed() { return *e.scenes().activeScene().find("Speed"); }
    Colour tint() { return speed().getComponent<engine::Image>()->colour; }
    float scale() const { return e.time().timeScale(); }
    void click() { speed().getComponent<engine::Button>()->click(); }

    engine::Engine e;
};

TEST(SpeedButtonSC, ClicksToggleSlowMotionAndTheTint) {
    SpeedButtonWorld w;
    // Set before the scene loads, so the 1.0 expected at zero clicks proves that the button resets
    // the scale.
    w.e.time().setTimeScale(0.6f); // a scene left in slow motion
    w.enter("level1");
    struct State {
        float scale;
        Colour tint;
    };
    // Indexed by the number of clicks made: entry 0 is the state on entering, entry 1 (0.6, green)
    // follows the first click, and entry 2 is back to 1.0 and red.
    const std::vector<State> afterClicks = {{1.0f, Colour::red()},
                                            {0.6f, Colour::green()},
                                            {1.0f, Colour::red()},
                                            {0.6f, Colour::green()}};
    for (std::size_t clicks = 0; clicks < afterClicks.size(); ++clicks) {
        SCOPED_TRACE(std::to_string(clicks) + " clicks");
        if (clicks > 0) {
            w.click();
        }
        EXPECT_EQ(w.scale(), afterClicks[clicks].scale);
        EXPECT_EQ(w.tint(), afterClicks[clicks].tint);
        w.e.step();
    }
}

TEST(SpeedButtonSC, SlowMotionOutlivesTheSceneUntilTheNextButtonsFirstFrame) {
    SpeedButtonWorld w;
    w.enter("level1");
    w.click();
    w.e.scenes().loadScene("level2");
    w.e.step(); // the swap
    EXPECT_EQ(w.scale(), 0.6f);
    // The new Image still has its untouched white while the scale is already 0.6, which shows that
    // the swap alone runs no start code of the button.
    EXPECT_EQ(w.tint(), Colour::white());
    w.e.step(); // the new button's first frame
    EXPECT_EQ(w.scale(), 1.0f);
    EXPECT_EQ(w.tint(), Colour::red());
    w.click();
    EXPECT_EQ(w.scale(), 0.6f);
}

TEST(SpeedButtonSC, WithoutButtonOrImageItReportsOnceAndDoesNothingMore) {
    for (const std::string scene : {"no button", "no image", "neither"}) {
        SCOPED_TRACE(scene);
        // A new world for each scene keeps the log to the messages of that scene.
        SpeedButtonWorld w;
        testing_support::LogCapture log(w.e.log());
        w.e.time().setTimeScale(0.6f);
        w.enter(scene);
        if (w.speed().getComponent<engine::Button>() != nullptr) {
            // With the Image missing, a click on the remaining Button must leave the scale at 1.0.
            w.click();
        }
        if (w.speed().getComponent<engine::Image>() != nullptr) {
            EXPECT_EQ(w.tint(), Colour::white());
        }
        // Further frames would reveal a report repeated every frame.
        w.e.run(3);
        EXPECT_EQ(w.scale(), 1.0f); // set before the parts are looked up
        EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                      "SpeedButtonSC on 'Speed': needs a Button and an Image on "
                                      "its object; slow motion is off"}));
    }
}

} // namespace
