/*
 * Drives real trigger contacts into an AI car and checks which of its three driver objects are
 * active afterwards. AICar builds the car from a template and runs one frame; Hitter then supplies
 * the contact with a chosen layer and tag. The tests read the result through swapped(), which also
 * fails when only some of the objects have changed.
 */
#include "game/crash/Hitter.hpp"
#include "game/crash/RagdollAIYaratCS.hpp"
#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using crash_test::Hitter;
using engine::Engine;
using engine::GameObject;
using game::RagdollAIYaratCS;

namespace {

/// An AI car with its driver objects and a trigger volume on the root.
struct AICar {
    // Declared first because the log capture and the hitter are constructed from it.
    Engine e;
    testing_support::LogCapture log{e.log()};
    Hitter hitter{e};
    GameObject* car = nullptr;

    AICar() {
        engine::ObjectTemplate templ("aiCar", [](GameObject& root) {
            auto& trigger = root.addComponent<engine::Collider>();
            trigger.isTrigger = true;
            trigger.size = {2, 1.5f, 4};
            auto& swap = root.addComponent<RagdollAIYaratCS>();
            swap.surucuparca1 = root.createChild("driver");
            GameObject& driver2 = root.createChild("driver2");
            driver2.setActive(false);
            swap.surucuparca2 = driver2;
            GameObject& ragdoll = root.createChild("ragdoll");
            ragdoll.setActive(false);
            swap.prefab = ragdoll;
        });
        car = &e.instantiate(templ, {5, 0, 0}, {});
        e.step();
    }

    GameObject& part(std::string_view name) const { return *car->findChild(name); }
    // Driver on with the other two off reads as not swapped, the reverse as swapped; any mix fails
    // the expectation, whatever is returned.
    bool swapped() const {
        const bool driver = part("driver").activeSelf();
        const bool driver2 = part("driver2").activeSelf();
        const bool ragdoll = part("ragdoll").activeSelf();
        EXPECT_TRUE(driver != driver2 && driver2 == ragdoll) << "a half-done swap";
        return !driver;
    }
};

} // namespace

TEST(RagdollAIYaratCS, SwapsOnEveryTagButExactlyAI) {
    struct Case {
        std::string tag;
        bool swaps;
    };
    // The comparison is exact: a change of case, a trailing space or a longer tag that begins with
    // AI all still swap.
    const std::vector<Case> cases = {
        {"AI", false}, {"Untagged", true}, {"ai", true}, {"AI ", true}, {"AIcar", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tag '" + c.tag + "'");
        AICar s;
        s.hitter.touch(*s.car, 0, c.tag);
        EXPECT_EQ(s.swapped(), c.swaps);
        EXPECT_TRUE(s.log.entries().empty());
    }
}

TEST(RagdollAIYaratCS, EverySecondContactSwitchesAgain) {
    AICar s;
    s.hitter.touch(*s.car, 4);
    s.hitter.leave();
    s.hitter.touch(*s.car, 4);
    EXPECT_TRUE(s.swapped());
    // Leaves both drivers on, a mix that swapped() would report as a failure, so it is not called
    // until the next contact has put things right.
    s.part("driver").setActive(true); // switched back by something else
    // The contact has to end first, since only a new trigger enter runs the swap.
    s.hitter.leave();
    s.hitter.touch(*s.car, 4);
    EXPECT_FALSE(s.part("driver").activeSelf());
    EXPECT_TRUE(s.swapped());
}

TEST(RagdollAIYaratCS, AMissingReferenceIsReportedAndTheOtherSwitchesHappen) {
    AICar s;
    s.car->getComponent<RagdollAIYaratCS>()->prefab.reset();
    s.hitter.touch(*s.car);
    // Checked part by part: without the prefab reference the ragdoll stays off, which swapped()
    // would count as half done.
    EXPECT_FALSE(s.part("driver").activeSelf());
    EXPECT_TRUE(s.part("driver2").activeSelf());
    ASSERT_EQ(s.log.messages(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(s.log.messages().front().find("'prefab'"), std::string::npos);
}
