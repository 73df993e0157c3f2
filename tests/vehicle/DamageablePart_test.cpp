/*
 * Drives a DamageablePart through damage and kills and checks what it tells its listeners and in
 * which order. Each test builds its part with makePart; those about order and count hook listen to
 * the two signals and compare the journal entry by entry. The returned connections have to be kept
 * for as long as the journal should grow. Nothing here steps the engine, so all that is expected
 * happens inside the applyDamage or kill call itself.
 */
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/vehicle/DamageablePart.hpp"
#include "support/LogCapture.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using engine::Engine;
using engine::GameObject;
using engine::ObjectTemplate;
using vehicle::DamageablePart;

namespace {

using Journal = std::vector<std::pair<std::string, float>>;

// A part configured as scene data would configure it, before its creation.
DamageablePart& makePart(Engine& e, const std::function<void(DamageablePart&)>& configure) {
    // Template and instance are both made within this call, so capturing configure by reference is
    // enough.
    ObjectTemplate templ("part",
                         [&](GameObject& root) { configure(root.addComponent<DamageablePart>()); });
    // The part belongs to an object of e, so the reference is good only while e lives.
    return *e.instantiate(templ, {}, {}).getComponent<DamageablePart>();
}

// Records each change with the health seen during the call, and each death with the fraction,
// while the returned connections live.
std::vector<engine::Connection> listen(DamageablePart& part, Journal& journal) {
    std::vector<engine::Connection> connections;
    connections.push_back(part.onHealthChanged().connect([&](float change) {
        journal.emplace_back("change", change);
        // Read inside the call to show that a change is told before it is applied: 20 damage on 50
        // journals -20, then 50 and not 30.
        journal.emplace_back("health seen", part.health());
    }));
    // By the time of the death call the health has already reached zero, hence the fraction 0 in
    // the journals.
    connections.push_back(part.onDeath().connect(
        [&] { journal.emplace_back("death, fraction", part.healthFraction()); }));
    return connections;
}

} // namespace

TEST(DamageablePart, KillTellsTheLossThenTheDeathOnlyOnce) {
    struct Case {
        const char* name;
        // Without a value the part starts at its maxHealth, here the default of 100.
        std::optional<float> startHealth;
        Journal expected;
        // Not 0 in each row: a part that starts at -5 is dead already, and kill leaves it there
        // instead of lifting it to 0.
        float healthAfter;
    };
    const std::vector<Case> cases = {
        {"undamaged",
         std::nullopt,
         {{"change", -100}, {"health seen", 100}, {"death, fraction", 0}},
         0},
        {"damaged", 40, {{"change", -40}, {"health seen", 40}, {"death, fraction", 0}}, 0},
        {"at zero", 0, {}, 0},
        {"below zero", -5, {}, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        Journal journal;
        DamageablePart& part =
            makePart(e, [&](DamageablePart& p) { p.startHealth = c.startHealth; });
        const auto listening = listen(part, journal);
        part.kill();
        // The second call must add nothing to the journal.
        part.kill();
        EXPECT_EQ(journal, c.expected);
        EXPECT_EQ(part.health(), c.healthAfter);
        EXPECT_EQ(part.healthFraction(), 0);
        EXPECT_TRUE(part.isDead());
    }
}

TEST(DamageablePart, DamageIsClampedAtZeroAndKillsOnce) {
    Engine e;
    Journal journal;
    DamageablePart& part = makePart(e, [](DamageablePart& p) { p.maxHealth = 50; });
    EXPECT_EQ(part.health(), 50);
    const auto listening = listen(part, journal);
    part.applyDamage(20);
    // (50 - 20) / 50 = 0.6.
    EXPECT_EQ(part.healthFraction(), 0.6f);
    part.applyDamage(0);
    part.applyDamage(-10); // not a heal
    // Only 30 are left, so the change told is -30, the health really lost, and not -100.
    part.applyDamage(100);
    part.applyDamage(5);
    EXPECT_EQ(journal, (Journal{{"change", -20},
                                {"health seen", 50},
                                {"change", -30},
                                {"health seen", 30},
                                {"death, fraction", 0}}));
    EXPECT_EQ(part.health(), 0);
}

TEST(DamageablePart, DamageFromInsideAChangeListenerIsIgnored) {
    Engine e;
    Journal journal;
    DamageablePart& part = makePart(e, [](DamageablePart&) {});
    const auto listening = listen(part, journal);
    // Runs while the health still reads 100. Both nested calls are dropped, so only the outer 30
    // count and 70 remain.
    engine::Connection meddler = part.onHealthChanged().connect([&](float) {
        part.kill();
        part.applyDamage(10);
    });
    part.applyDamage(30);
    EXPECT_EQ(journal, (Journal{{"change", -30}, {"health seen", 100}}));
    EXPECT_EQ(part.health(), 70);
    meddler.disconnect();
    // The refusal lasts only as long as the outer call: a later kill goes through.
    part.kill();
    EXPECT_EQ(journal.back(), (std::pair<std::string, float>{"death, fraction", 0}));
}

TEST(DamageablePart, HealthFractionIsClampedAndZeroWithoutMaxHealth) {
    struct Case {
        float maxHealth, startHealth, fraction;
    };
    // 150 of 100 gives 1 instead of 1.5, and -20 gives 0. A maximum of 0 or -5 also gives 0, where
    // a bare division would yield infinity or -2.
    for (const auto& c : std::vector<Case>{
             {100, 50, 0.5f}, {100, 150, 1}, {100, -20, 0}, {0, 10, 0}, {-5, 10, 0}}) {
        SCOPED_TRACE(testing::Message() << c.maxHealth << " / " << c.startHealth);
        Engine e;
        DamageablePart& part = makePart(e, [&](DamageablePart& p) {
            p.maxHealth = c.maxHealth;
            p.startHealth = c.startHealth;
        });
        EXPECT_EQ(part.healthFraction(), c.fraction);
    }
}

TEST(DamageablePart, DeathSwitchesItsObjectsAndLogsAnAbsentOne) {
    Engine e;
    testing_support::LogCapture log(e.log());
    GameObject& smoke = e.createObject("smoke");
    GameObject& sound = e.createObject("sound");
    GameObject& gone = e.createObject("gone");
    GameObject& wreck = e.createObject("wreck");
    wreck.setActive(false);
    gone.destroy();
    DamageablePart& part = makePart(e, [&](DamageablePart& p) {
        // The destroyed object stands between two live ones, so smoke going off shows that an
        // absent entry does not end the walk through the list.
        p.deactivateOnDeath = {sound, gone, smoke};
        p.activateOnDeath = {wreck};
    });
    bool activeAtDeathCall = false;
    const engine::Connection watcher =
        part.onDeath().connect([&] { activeAtDeathCall = sound.activeSelf(); });

    // 99 of 100 leaves 1, still alive; the next point of damage lands exactly on zero.
    part.applyDamage(99);
    EXPECT_TRUE(sound.activeSelf());
    part.applyDamage(1);
    EXPECT_TRUE(activeAtDeathCall); // the listeners come before the death behaviour
    EXPECT_FALSE(sound.activeSelf());
    EXPECT_FALSE(smoke.activeSelf());
    EXPECT_TRUE(wreck.activeSelf());
    // One absent entry, one error. The assertion also guards the index 0 used next.
    ASSERT_EQ(log.messages(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.messages(engine::LogLevel::Error)[0].find("deactivateOnDeath"),
              std::string::npos);

    // Switched off by hand so that a repeated death would show by switching it on again.
    wreck.setActive(false);
    part.kill();
    EXPECT_FALSE(wreck.activeSelf()); // no second death
}
