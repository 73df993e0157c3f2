/*
 * Drives an elastic scale component frame by frame and compares the object's local scale with the
 * scale it was made at. A helper builds the object, lets it live one frame and hides it; a test
 * then shows it again, calls grow or shrink and steps the engine. Progress runs in a straight line
 * between 0 and 1, while the visible factor swings around it, so the tests read both. Durations
 * are counted in frames, which ties the expected numbers to the engine's 60 frames a second.
 */
#include "platform/elastic/ElasticScale.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using elastic::ElasticScale;
using engine::Engine;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr int kFramesPerSecond = 60;
// Three different sides, so that a scale applied to the wrong axis, or the same value written to
// all three, fails the uniformity checks in factorOf.
const Vector3 kBase{1, 2, 3};

// An airbag as on the car templates: made at its own scale, then hidden at its first frame.
struct Airbag {
    // Both references point into the engine passed to makeAirbag, so an Airbag must not be used
    // after that engine is gone.
    GameObject& object;
    ElasticScale& elastic;
};

// The order matters: scale first, then the component, then its settings, and only then the first
// frame. The tests take the scale set here as full size, and configure must have its values in
// place before the component first runs. The object comes back hidden, so a test has to activate
// it before it expects any movement.
Airbag makeAirbag(Engine& e, Vector3 base = kBase,
                  const std::function<void(ElasticScale&)>& configure = {}) {
    GameObject& o = e.createObject("airbag");
    o.setLocalScale(base);
    auto& elastic = o.addComponent<ElasticScale>();
    if (configure) {
        configure(elastic);
    }
    e.step();
    o.setActive(false);
    e.step();
    return {o, elastic};
}

// The scale as a multiple of the base scale, checking that it is uniform.
float factorOf(const Airbag& a, Vector3 base = kBase) {
    const Vector3 s = a.object.localScale();
    EXPECT_FLOAT_EQ(s.y / base.y, s.x / base.x);
    EXPECT_FLOAT_EQ(s.z / base.z, s.x / base.x);
    return s.x / base.x;
}

// Frames until the component switches itself off; -1 when it is still on after `limit`.
int framesUntilOff(Engine& e, const ElasticScale& elastic, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
        e.step();
        if (!elastic.enabled()) {
            return frame;
        }
    }
    return -1;
}

} // namespace

TEST(ElasticScale, IdleUntilTheFirstCallAndLeavesTheScaleAlone) {
    Engine e;
    Airbag a = makeAirbag(e);
    EXPECT_FALSE(a.elastic.enabled());
    EXPECT_EQ(a.elastic.progress(), 1);
    a.object.setActive(true);
    // A scale unlike the base shows that the idle component writes nothing: if it did, ten frames
    // would bring back {1, 2, 3} or some multiple of it.
    a.object.setLocalScale({5, 5, 5});
    e.run(10);
    EXPECT_EQ(a.object.localScale(), (Vector3{5, 5, 5}));
}

TEST(ElasticScale, GrowThenShrinkShowsFullSizeThenDeflatesWobblingToZeroWithinOneSecond) {
    Engine e;
    Airbag a = makeAirbag(e);
    a.object.setActive(true);
    a.elastic.grow(false);
    a.elastic.shrink();
    EXPECT_TRUE(a.elastic.enabled());
    EXPECT_FALSE(a.elastic.growing());
    EXPECT_EQ(a.elastic.progress(), 1);
    EXPECT_EQ(a.object.localScale(), kBase); // full size the moment it is switched on

    std::vector<float> factors, progress;
    // The cap of 120 frames, twice the expected length, keeps a shrink that does not finish from
    // looping forever; the size check below then reports it.
    while (a.elastic.enabled() && factors.size() < 2 * kFramesPerSecond) {
        e.step();
        factors.push_back(factorOf(a));
        progress.push_back(a.elastic.progress());
    }
    // Must be an ASSERT, because the calls to back() and front() below need vectors that are not
    // empty.
    ASSERT_EQ(factors.size(), static_cast<std::size_t>(kFramesPerSecond)); // one second
    EXPECT_EQ(factors.back(), 0);
    EXPECT_EQ(progress.back(), 0);
    bool overshoots = false, undershoots = false;
    // The last frame is left out, as its factor is exactly 0 and would fail the check for a
    // positive one.
    for (std::size_t i = 0; i + 1 < factors.size(); ++i) {
        ASSERT_GT(factors[i], 0) << "frame " << i;
        if (i > 0) {
            ASSERT_LT(progress[i], progress[i - 1]) << "frame " << i;
        }
        // The factor is compared with the progress of the same frame, not with 1. The one percent
        // margin keeps rounding from passing as a wobble: at progress 0.5 the factor must go above
        // 0.505 in one frame and below 0.495 in another.
        overshoots = overshoots || factors[i] > progress[i] * 1.01f;
        undershoots = undershoots || factors[i] < progress[i] * 0.99f;
    }
    EXPECT_TRUE(overshoots && undershoots); // it wobbles on its way down
    EXPECT_GT(factors.front(), 1);          // the wobble starts above full size

    // A further second shows that the end state holds: the scale stays at zero and the object is
    // left active, so hiding it is not the component's work.
    e.run(kFramesPerSecond);
    EXPECT_FALSE(a.elastic.enabled());
    EXPECT_EQ(a.object.localScale(), Vector3{});
    EXPECT_TRUE(a.object.activeSelf());
}

// With a base of zero the progress starts at 0 instead of 1, and no multiple of the base can be
// seen. Growing must still come to an end, so the component has to be off after three seconds.
TEST(ElasticScale, ZeroBaseScaleNeverShows) {
    const std::vector<std::function<void(ElasticScale&)>> calls = {
        [](ElasticScale& s) {
            s.grow(false);
            s.shrink();
        },
        [](ElasticScale& s) { s.grow(false); },
        [](ElasticScale& s) { s.grow(true); },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "calls " << i);
        Engine e;
        Airbag a = makeAirbag(e, Vector3{});
        EXPECT_EQ(a.elastic.progress(), 0);
        a.object.setActive(true);
        calls[i](a.elastic);
        for (int frame = 0; frame < 3 * kFramesPerSecond; ++frame) {
            e.step();
            ASSERT_EQ(a.object.localScale(), Vector3{}) << "frame " << frame;
        }
        EXPECT_FALSE(a.elastic.enabled());
    }
    // A lone shrink gets its own check because its length matters here: with progress already 0 it
    // needs a single frame, not the full second.
    Engine e;
    Airbag a = makeAirbag(e, Vector3{});
    a.object.setActive(true);
    a.elastic.shrink();
    EXPECT_EQ(a.elastic.progress(), 0);
    e.step();
    EXPECT_FALSE(a.elastic.enabled()); // a shrink from nothing ends at once
}

TEST(ElasticScale, GrowWithRestartPopsUpAndSwitchesOffOnceTheWobbleSettles) {
    Engine e;
    // Slow damping: the swing 0.2 e^(-2t) falls below 0.001 only after about 2.65 s.
    Airbag a = makeAirbag(e, kBase, [](ElasticScale& s) { s.wobbleDamping = 2; });
    a.object.setActive(true);
    a.elastic.grow(true);
    EXPECT_EQ(a.elastic.progress(), 0);
    EXPECT_TRUE(a.elastic.growing());
    // At the default rate 30 frames of 1/60 s bring the progress to 0.5, and the next 30 to
    // exactly 1.
    e.run(kFramesPerSecond / 2);
    EXPECT_NEAR(a.elastic.progress(), 0.5, 1e-4);
    e.run(kFramesPerSecond / 2);
    EXPECT_EQ(a.elastic.progress(), 1);
    EXPECT_TRUE(a.elastic.enabled()); // still wobbling at full size
    EXPECT_NE(a.object.localScale(), kBase);
    const int more = framesUntilOff(e, a.elastic, 3 * kFramesPerSecond);
    // The wobble counts from the start of the growth, of which one second has passed, so about
    // 1.65 s or 99 frames remain. The tolerance of 0.05 s allows three frames either way.
    EXPECT_NEAR(more / double(kFramesPerSecond), 2.65 - 1, 0.05);
    EXPECT_EQ(a.object.localScale(), kBase);
}

TEST(ElasticScale, TheLaterCallWins) {
    struct Case {
        const char* name;
        std::function<void(ElasticScale&)> calls;
        bool growing;
        float progressAfterCalls;
        float factorAtEnd;
    };
    // Two rules meet here. The last call sets the direction, but the progress carries over:
    // grow(false) and shrink leave it at 1, while grow(true) puts it at 0 and a shrink after that
    // does not bring it back.
    const std::vector<Case> cases = {
        {"grow then shrink", [](ElasticScale& s) { s.grow(false), s.shrink(); }, false, 1, 0},
        {"shrink then grow", [](ElasticScale& s) { s.shrink(), s.grow(false); }, true, 1, 1},
        {"restart then shrink", [](ElasticScale& s) { s.grow(true), s.shrink(); }, false, 0, 0},
        {"shrink then restart", [](ElasticScale& s) { s.shrink(), s.grow(true); }, true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        Airbag a = makeAirbag(e);
        a.object.setActive(true);
        c.calls(a.elastic);
        EXPECT_EQ(a.elastic.growing(), c.growing);
        EXPECT_EQ(a.elastic.progress(), c.progressAfterCalls);
        EXPECT_GT(framesUntilOff(e, a.elastic, 3 * kFramesPerSecond), 0);
        // Compared exactly, since the component must finish on the base scale or on zero itself,
        // without a remainder of the wobble.
        EXPECT_EQ(factorOf(a), c.factorAtEnd);
    }
}

TEST(ElasticScale, GrowHalfwayThroughAShrinkTurnsBackFromWhereItIs) {
    Engine e;
    Airbag a = makeAirbag(e);
    a.object.setActive(true);
    a.elastic.shrink();
    e.run(kFramesPerSecond / 2);
    const float halfway = a.elastic.progress();
    ASSERT_NEAR(halfway, 0.5, 1e-4);
    // Growing without a restart keeps the progress reached so far. From 0.5, another 15 frames add
    // 0.25 and give 0.75; a restart would have given only 0.25.
    a.elastic.grow(false);
    EXPECT_EQ(a.elastic.progress(), halfway);
    e.run(kFramesPerSecond / 4);
    EXPECT_NEAR(a.elastic.progress(), 0.75, 1e-4);
}

TEST(ElasticScale, ShrinkLastsOneOverRateInScaledTime) {
    struct Case {
        float rate, timeScale;
        int frames; // of 1/60 s of real time
    };
    // The expected count is 60 / (rate * time scale): rate 0.5 gives 120 frames, and time scale
    // 0.6 gives 100. The limit of 200 below leaves room above the longest case.
    for (const auto& c :
         std::vector<Case>{{1, 1, 60}, {2, 1, 30}, {0.5f, 1, 120}, {1, 0.6f, 100}}) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << ", time scale " << c.timeScale);
        Engine e;
        e.time().setTimeScale(c.timeScale);
        Airbag a = makeAirbag(e, kBase, [&](ElasticScale& s) { s.rate = c.rate; });
        a.object.setActive(true);
        a.elastic.shrink();
        EXPECT_EQ(framesUntilOff(e, a.elastic, 200), c.frames);
        EXPECT_EQ(a.object.localScale(), Vector3{});
    }
}
