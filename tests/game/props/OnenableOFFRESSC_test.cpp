/*
 * Builds the same part in scenes named "menu", "Menu" and "level1" and checks that the component
 * switches its own object off in "menu" alone, so the name match is case-sensitive. Each pass uses
 * a fresh engine and tries the part from the scene, after two manual enables and from an
 * instantiated template.
 */
#include "game/props/OnenableOFFRESSC.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ObjectTemplate.hpp"

#include <gtest/gtest.h>
#include <string>

using game::OnenableOFFRESSC;

namespace {

// A car whose engine-sound part carries the component, as the car templates do.
const engine::ObjectTemplate car("car", [](engine::GameObject& root) {
    root.createChild("engine sound").addComponent<OnenableOFFRESSC>();
});

engine::SceneDefinition sceneWithPart(std::string name) {
    return {std::move(name), [](engine::SceneBuilder& b) {
                b.addRoot("engine sound").addComponent<OnenableOFFRESSC>();
            }};
}

TEST(OnenableOFFRESSC, SwitchesItsObjectOffAtEveryEnableInMenuOnly) {
    for (const auto& [scene, stays] :
         {std::pair{"menu", false}, std::pair{"Menu", true}, std::pair{"level1", true}}) {
        SCOPED_TRACE(scene);
        engine::Engine e;
        e.scenes().setBuildList(
            {sceneWithPart("menu"), sceneWithPart("Menu"), sceneWithPart("level1")});
        e.scenes().loadScene(scene);
        e.step();
        engine::GameObject& part = *e.scenes().activeScene().find("engine sound");
        EXPECT_EQ(part.activeSelf(), stays) << "after creation";
        for (int enable = 1; enable <= 2; ++enable) {
            // In "menu" the flag is already false again when this call returns, which is why it is
            // checked before the step.
            part.setActive(true);
            EXPECT_EQ(part.activeSelf(), stays) << "enable " << enable;
            e.step();
        }
        // The component sits on the child, so the root must stay active.
        engine::GameObject& shown = e.instantiate(car, {}, {});
        EXPECT_EQ(shown.findChild("engine sound")->activeSelf(), stays) << "instantiated";
        EXPECT_TRUE(shown.activeSelf());
    }
}

} // namespace
