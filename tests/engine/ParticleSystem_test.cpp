#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ParticleSystem.hpp"
#include "support/Frames.hpp"

#include <gtest/gtest.h>
#include <limits>

using engine::Engine;
using engine::GameObject;
using engine::ParticleSystem;

namespace {

using testing_support::quarterSecondFrames;

/// A crash effect: a smoke system with a fire system below it and sparks below that.
struct Effect {
    Engine e{quarterSecondFrames()};
    GameObject& root = e.createObject("smoke");
    GameObject& child = root.createChild("fire");
    GameObject& grandchild = child.createChild("sparks");
    ParticleSystem& smoke = add(root);
    ParticleSystem& fire = add(child);
    ParticleSystem& sparks = add(grandchild);

    static ParticleSystem& add(GameObject& o) {
        auto& s = o.addComponent<ParticleSystem>();
        s.emissionRate = 4;
        s.lifetime = 1;
        return s;
    }
    std::vector<ParticleSystem*> all() { return {&smoke, &fire, &sparks}; }
};

struct ParticleFixture : ::testing::Test, Effect {};

std::vector<std::size_t> countsOverFrames(Engine& e, const ParticleSystem& s, int frames) {
    std::vector<std::size_t> counts;
    for (int i = 0; i < frames; ++i) {
        e.step();
        counts.push_back(s.particleCount());
    }
    return counts;
}

} // namespace

TEST_F(ParticleFixture, StoppedParticlesLiveOutTheirLifetimes) {
    // Playing on awake: one birth per frame, each particle lives four frames.
    EXPECT_TRUE(smoke.isEmitting());
    EXPECT_EQ(countsOverFrames(e, smoke, 6), (std::vector<std::size_t>{1, 2, 3, 4, 4, 4}));
    smoke.stop();
    EXPECT_FALSE(smoke.isEmitting());
    EXPECT_TRUE(smoke.isAlive());
    EXPECT_EQ(countsOverFrames(e, smoke, 5), (std::vector<std::size_t>{3, 2, 1, 0, 0}));
    EXPECT_FALSE(smoke.isAlive());
}

TEST_F(ParticleFixture, PlayAndStopReachEverySystemBelow) {
    e.run(2);
    fire.stop(); // a child stops its own subtree only
    EXPECT_TRUE(smoke.isEmitting());
    EXPECT_FALSE(fire.isEmitting());
    EXPECT_FALSE(sparks.isEmitting());
    smoke.play();
    for (auto* s : all()) {
        EXPECT_TRUE(s->isEmitting()) << s->gameObject().name();
    }
    smoke.stop();
    e.step();
    for (auto* s : all()) {
        EXPECT_FALSE(s->isEmitting()) << s->gameObject().name();
        EXPECT_TRUE(s->isAlive()) << s->gameObject().name();
    }
}

TEST_F(ParticleFixture, PlaySkipsSystemsThatAreSwitchedOff) {
    smoke.stop();
    child.setActive(false);
    smoke.play();
    EXPECT_TRUE(smoke.isEmitting());
    EXPECT_FALSE(fire.isEmitting());
    EXPECT_FALSE(sparks.isEmitting());
}

TEST_F(ParticleFixture, PlayAfterStopKeepsTheSurvivors) {
    e.run(3);
    smoke.stop();
    e.step();
    smoke.play();
    // Births go on at the rate while the survivors die: were they cleared, this would be 1, 2, 3.
    EXPECT_EQ(countsOverFrames(e, smoke, 3), (std::vector<std::size_t>{3, 3, 3}));
}

TEST_F(ParticleFixture, NonLoopingSystemEmitsForItsDuration) {
    smoke.looping = false;
    smoke.duration = 0.5; // two births
    smoke.stop();
    e.step();
    smoke.play();
    std::vector<bool> emitting;
    std::vector<std::size_t> counts;
    for (int i = 0; i < 7; ++i) {
        e.step();
        emitting.push_back(smoke.isEmitting());
        counts.push_back(smoke.particleCount());
    }
    EXPECT_EQ(emitting, (std::vector<bool>{true, false, false, false, false, false, false}));
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 2, 2, 2, 1, 0, 0}));
    EXPECT_FALSE(smoke.isAlive());
}

TEST_F(ParticleFixture, SimulationRunsInScaledTime) {
    e.time().setTimeScale(0.5f); // one birth every other frame
    EXPECT_EQ(countsOverFrames(e, smoke, 4), (std::vector<std::size_t>{0, 1, 1, 2}));
    e.time().setTimeScale(0);
    EXPECT_EQ(countsOverFrames(e, smoke, 20).back(), 2u);
}

TEST_F(ParticleFixture, DeactivatingClearsAndActivatingPlaysOnAwake) {
    e.run(3);
    root.setActive(false);
    for (auto* s : all()) {
        EXPECT_FALSE(s->isAlive()) << s->gameObject().name();
    }
    sparks.playOnAwake = false;
    root.setActive(true);
    EXPECT_TRUE(smoke.isEmitting());
    EXPECT_TRUE(fire.isEmitting());
    EXPECT_FALSE(sparks.isEmitting());
    EXPECT_EQ(countsOverFrames(e, smoke, 1), (std::vector<std::size_t>{1}));
}

TEST_F(ParticleFixture, DegenerateSettingsGiveNoParticles) {
    smoke.emissionRate = 0;
    fire.lifetime = 0;
    e.run(5);
    EXPECT_EQ(smoke.particleCount(), 0u);
    EXPECT_EQ(fire.particleCount(), 0u);
    EXPECT_TRUE(smoke.isEmitting());
}

// Whatever the rate, the system holds at most its cap of live particles: a rate of 1e9 asked
// for billions of births at the first frame, and 1e30 overflowed the count of births.
TEST_F(ParticleFixture, AnyRateKeepsTheLiveParticlesUnderTheCap) {
    for (const float rate : {1e5f, 1e9f, 1e30f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(rate);
        smoke.stop();
        e.run(2);
        smoke.emissionRate = rate;
        smoke.lifetime = 3600;
        smoke.play();
        e.run(40);
        EXPECT_EQ(smoke.particleCount(), ParticleSystem::kMaxParticles);
        EXPECT_TRUE(smoke.isEmitting());
    }
}

namespace {
/// Stops the effects of its object's tree when it is created, as a crash reaction does.
class StopsEffectsAtCreation : public engine::Component {
public:
    std::string_view typeName() const override { return "StopsEffectsAtCreation"; }

protected:
    void onCreation() override {
        gameObject().findChild("Smoke")->getComponent<engine::ParticleSystem>()->stop();
    }
};
} // namespace

TEST(ParticleSystem, StopAtCreationCancelsTheFirstPlayOnAwakeOnly) {
    engine::Engine e;
    engine::ObjectTemplate car("car", [](engine::GameObject& root) {
        root.addComponent<StopsEffectsAtCreation>();
        root.createChild("Smoke").addComponent<engine::ParticleSystem>();
    });
    engine::GameObject& o = e.instantiate(car, {}, {});
    auto* smoke = o.findChild("Smoke")->getComponent<engine::ParticleSystem>();
    e.run(30);
    EXPECT_FALSE(smoke->isEmitting());
    EXPECT_EQ(smoke->particleCount(), 0u);
    smoke->play();
    EXPECT_TRUE(smoke->isEmitting());
    o.findChild("Smoke")->setActive(false);
    o.findChild("Smoke")->setActive(true);
    EXPECT_TRUE(smoke->isEmitting()); // a later enable plays on awake as usual
}
