/*
 * Drives a button and a slider through their public calls and records what reaches the handlers
 * connected to their events.
 */
#include "platform/engine/Button.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Slider.hpp"

#include <gtest/gtest.h>

using engine::Engine;

TEST(Button, ClickReachesHandlersOnlyWhileActiveInHierarchy) {
    Engine e;
    engine::GameObject& canvas = e.createObject("Canvas");
    auto& button = canvas.createChild("Play").addComponent<engine::Button>();
    int clicks = 0;
    const engine::Connection counter = button.onClick().connect([&] { ++clicks; });
    EXPECT_TRUE(button.click());
    // The button itself stays enabled; its parent going inactive is enough to refuse the click.
    canvas.setActive(false);
    EXPECT_FALSE(button.click());
    canvas.setActive(true);
    button.setEnabled(false);
    EXPECT_FALSE(button.click());
    button.setEnabled(true);
    button.click();
    // Only the first and the last click count.
    EXPECT_EQ(clicks, 2);
}

TEST(Slider, ValueIsClampedAndChangesRaiseTheEvent) {
    Engine e;
    auto& slider = e.createObject("Volume").addComponent<engine::Slider>();
    std::vector<float> seen;
    const engine::Connection recorder =
        slider.onValueChanged().connect([&](float v) { seen.push_back(v); });
    slider.setValue(0.5f);
    slider.setValue(0.5f);
    slider.setValue(7.0f);
    slider.setValue(-1.0f);
    slider.setValueWithoutNotify(0.25f);
    // The repeated 0.5 raises nothing, 7 is clamped to 1 and -1 to 0, and the silent 0.25 changes
    // only the value.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
}
