/*
 * Plays a car crash from the trigger contact to the end of its effects and checks each stage.
 * CrashScene builds a complete car from a template, lets a test alter it through Options, and runs
 * the first frame, which leaves the car armed with its airbag hidden. A hit on a listed layer then
 * swaps the driver, starts effects and sounds and, unless the car is an AI one, starts a routine
 * that switches the effects off ten game seconds later. Tests note the real time of the crash and
 * run to fixed distances from it, so the checks fall just before and after that limit.
 */
#include "game/crash/Hitter.hpp"
#include "game/crash/RagdollYaratCs.hpp"
#include "platform/elastic/ElasticScale.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Collider.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/ParticleSystem.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/DamageablePart.hpp"
#include "support/LogCapture.hpp"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using crash_test::Hitter;
using elastic::ElasticScale;
using engine::AudioSource;
using engine::Engine;
using engine::GameObject;
using engine::LogLevel;
using engine::ParticleSystem;
using engine::Ref;
using engine::Vector3;
using game::RagdollYaratCs;
using testing::HasSubstr;

namespace {

// The first two layers each go into one of the car's masks, as bits 1u << 8 and 1u << 9; the third
// is in neither.
constexpr int kFirstMaskLayer = 8;
constexpr int kSecondMaskLayer = 9;
constexpr int kOtherLayer = 3;

// Tests name just the fields they change through designated initialisers, which have to follow the
// declaration order.
struct Options {
    bool isAI = false;
    bool airbagAcma = true;
    Vector3 airbagScale{1, 1, 1};
    bool effects = true;
    /// Last touches to the template, after the standard car is built.
    std::function<void(GameObject& root, RagdollYaratCs&)> configure = nullptr;
};

GameObject& child(GameObject& parent, std::string name, bool active = true) {
    auto& c = parent.createChild(std::move(name));
    c.setActive(active);
    return c;
}

// Plays on awake, as on the car templates: only the stop at creation keeps it off.
ParticleSystem& addSystem(GameObject& o) {
    return o.addComponent<ParticleSystem>();
}

/// A car as the templates make it: drivers, ragdoll, airbag, sounds, effects (two with particle
/// systems, two plain objects, one of them with a particle system on a child), an engine part
/// driving a CarController, and a trigger volume on the root. Its first frame has run.
struct CrashScene {
    // Declared first: the log capture and the hitter are constructed from it.
    Engine e;
    testing_support::LogCapture log{e.log()};
    Hitter hitter{e};
    GameObject* car = nullptr;
    RagdollYaratCs* crash = nullptr;

    explicit CrashScene(const Options& options = {}) {
        // Both clips outlast the longest wait tested, about 16.7 seconds, so a sound that is
        // silent after the wait was stopped and did not simply run out.
        const auto explosionClip = e.assets().addClip("explosion", 30);
        const auto burningClip = e.assets().addClip("burning", 60);
        engine::ObjectTemplate templ("car", [&](GameObject& root) {
            auto& trigger = root.addComponent<engine::Collider>();
            trigger.isTrigger = true;
            trigger.size = {2, 1.5f, 4};
            auto& c = root.addComponent<RagdollYaratCs>();
            c.surucuparca1 = child(root, "driver");
            c.surucuparca2 = child(root, "driver2", false);
            c.prefab = child(root, "ragdoll", false);
            GameObject& airbag = child(root, "airbag");
            airbag.setLocalScale(options.airbagScale);
            airbag.addComponent<ElasticScale>();
            c.airbag = airbag;
            // The masks hold bits, not layer numbers: layer 8 becomes 256 and layer 9 becomes 512.
            c.tetiklemeKatmanlari.bits = 1u << kFirstMaskLayer;
            c.tetiklemeKatmanlari2.bits = 1u << kSecondMaskLayer;
            GameObject& motor = child(root, "engine");
            auto& part = motor.addComponent<vehicle::DamageablePart>();
            root.addComponent<vehicle::CarController>().enginePart = part;
            // Refers to the object that carries the part, not to the part itself; the crash of an
            // AI car looks the part up there.
            c.motorKapat = motor;
            if (options.effects) {
                GameObject& smoke = child(root, "smoke");
                addSystem(smoke);
                addSystem(child(smoke, "sparks"));
                // The system sits on a child only, so the debris object has none of its own and is
                // switched through its active flag, unlike smoke, which stays active while its
                // systems start and stop.
                GameObject& debris = child(root, "debris");
                addSystem(child(debris, "dust"));
                // Fills indices 0 to 2, so an entry added by a configure callback is reported as
                // index 3.
                c.vfxListesi = {smoke, child(root, "flames"), debris};
            }
            auto& explosion = child(root, "explosion").addComponent<AudioSource>();
            explosion.clip = explosionClip;
            c.patlamaSes = explosion;
            auto& burning = child(root, "burning").addComponent<AudioSource>();
            burning.clip = burningClip;
            c.yanmaSes = burning;
            c.isAI = options.isAI;
            c.airbagAcma = options.airbagAcma;
            // Runs last so that a test can replace or clear anything set above.
            if (options.configure) {
                options.configure(root, c);
            }
        });
        car = &e.instantiate(templ, {0, 0, 0}, {});
        crash = car->getComponent<RagdollYaratCs>();
        // The first frame belongs to the setup: the airbag is handled there, and a missing airbag
        // is already needed at that point.
        e.step();
    }

    // The path has to exist, since the result is dereferenced unchecked; a test that leaves out or
    // destroys a part must not ask for it.
    GameObject& part(std::string_view path) const { return *car->findDescendant(path); }
    template <class T> T& on(std::string_view path) const { return *part(path).getComponent<T>(); }
    void hit(int layer = kFirstMaskLayer) { hitter.touch(*car, layer); }
    /// Runs until `seconds` of real time have passed since `since`.
    void runUntilReal(double since, double seconds) {
        // Measures from a fixed moment, not from now, so several calls do not add up their errors:
        // with a crash at 2 and the clock at 7, asking for 10 seconds runs 5 more.
        e.runFor(since + seconds - e.time().realTime());
    }
};

/// The standard effects and the burning sound are all on, or all off.
void expectEffects(const CrashScene& s, bool on, const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(s.on<ParticleSystem>("smoke").isEmitting(), on);
    EXPECT_EQ(s.on<ParticleSystem>("smoke/sparks").isEmitting(), on);
    EXPECT_EQ(s.part("flames").activeSelf(), on);
    EXPECT_EQ(s.part("debris").activeSelf(), on); // switched: its child's system does not count
    EXPECT_EQ(s.on<AudioSource>("burning").isPlaying(), on);
}

void expectDriverSwapped(const CrashScene& s, bool swapped) {
    EXPECT_EQ(s.part("driver").activeSelf(), !swapped);
    EXPECT_EQ(s.part("driver2").activeSelf(), swapped);
    EXPECT_EQ(s.part("ragdoll").activeSelf(), swapped);
}

} // namespace

TEST(RagdollYaratCs, BeforeTheCrashEffectsAreOffAndTheAirbagHidden) {
    CrashScene s;
    s.e.runFor(1);
    expectEffects(s, false, "armed");
    // Zero particles, not just no emission: the systems play on awake, so the stop has to come
    // before anything is emitted.
    EXPECT_EQ(s.on<ParticleSystem>("smoke").particleCount(), 0u);
    EXPECT_EQ(s.on<ParticleSystem>("smoke/sparks").particleCount(), 0u);
    EXPECT_FALSE(s.part("airbag").activeSelf());
    expectDriverSwapped(s, false);
    EXPECT_FALSE(s.crash->hasTriggered());
}

TEST(RagdollYaratCs, EitherLayerMaskSetsTheCrashOffOthersLeaveItArmed) {
    struct Case {
        const char* name;
        std::vector<int> contactLayers;
        bool crashes;
    };
    // The last case shows that a contact on an unlisted layer does not use up the single crash.
    const std::vector<Case> cases = {
        {"first mask", {kFirstMaskLayer}, true},
        {"second mask only", {kSecondMaskLayer}, true},
        {"neither mask", {kOtherLayer, 0}, false},
        {"neither, then a listed layer", {kOtherLayer, kSecondMaskLayer}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrashScene s;
        for (const int layer : c.contactLayers) {
            s.hit(layer);
            // Ends the contact, so that the next hit is a new trigger enter.
            s.hitter.leave();
        }
        EXPECT_EQ(s.crash->hasTriggered(), c.crashes);
        expectDriverSwapped(s, c.crashes);
        EXPECT_EQ(s.part("flames").activeSelf(), c.crashes);
        EXPECT_EQ(s.on<AudioSource>("explosion").isPlaying(), c.crashes);
        // One routine is the ten-second wait, still running this soon after the contact.
        EXPECT_EQ(s.crash->routineCount(), c.crashes ? 1u : 0u);
        EXPECT_TRUE(s.log.entries().empty());
    }
}

TEST(RagdollYaratCs, EffectsAndBurningGoOffTenGameSecondsAfterTheCrash) {
    // At the slow motion's time scale the wait lasts 10 / 0.6, about 16.7 real seconds.
    for (const float scale : {1.0f, 0.6f}) {
        SCOPED_TRACE(scale);
        CrashScene s;
        // Set before the hit so that the whole wait runs at this scale.
        s.e.time().setTimeScale(scale);
        s.hit();
        const double crashedAt = s.e.time().realTime();
        expectDriverSwapped(s, true);
        expectEffects(s, true, "at the crash");
        EXPECT_TRUE(s.on<AudioSource>("explosion").isPlaying());

        // The wait counts game time while the test runs in real time: at scale 0.6 it is 10 / 0.6,
        // about 16.67 seconds, so the effects are checked at about 16.57 and 16.77.
        const double wait = 10.0 / scale;
        s.runUntilReal(crashedAt, wait - 0.1);
        expectEffects(s, true, "just before the end of the wait");
        s.runUntilReal(crashedAt, wait + 0.1);
        expectEffects(s, false, "just after");
        EXPECT_GT(s.on<ParticleSystem>("smoke").particleCount(), 0u); // they live out
        EXPECT_TRUE(s.on<AudioSource>("explosion").isPlaying());      // plays to its end
        EXPECT_EQ(s.crash->routineCount(), 0u);
        expectDriverSwapped(s, true);
        EXPECT_TRUE(s.log.entries().empty());
    }
}

TEST(RagdollYaratCs, ASecondContactDoesNothing) {
    // The first time falls within the ten-second wait, the second after it has ended.
    for (const double secondAt : {2.0, 11.0}) {
        SCOPED_TRACE(secondAt);
        CrashScene s;
        s.hit();
        const double crashedAt = s.e.time().realTime();
        s.hitter.leave();
        s.runUntilReal(crashedAt, secondAt);
        s.part("driver").setActive(true); // a later crash would switch it off again
        s.hit();
        EXPECT_TRUE(s.part("driver").activeSelf());
        // The playback position must have kept up with the crash, past 1.9 or 10.9 seconds; a
        // restart would put it back near zero.
        EXPECT_GT(s.on<AudioSource>("explosion").time(), secondAt - 0.1); // not restarted
        // One routine while the first wait is running and none once it is over; two would mean
        // that the second contact had started its own.
        EXPECT_LE(s.crash->routineCount(), 1u);
        // After the contact at 2 seconds this runs on to 10.1, so a wait begun again by that
        // contact would still show its effects.
        s.runUntilReal(crashedAt, std::max(secondAt, 10.1));
        expectEffects(s, false, "ten seconds after the first contact");
    }
}

TEST(RagdollYaratCs, AirbagShowsFullSizeAtTheCrashThenDeflatesToNothing) {
    CrashScene s;
    GameObject& airbag = s.part("airbag");
    const auto& elastic = *airbag.getComponent<ElasticScale>();
    s.hit();
    EXPECT_TRUE(airbag.activeSelf());
    EXPECT_FALSE(elastic.growing());
    // Slightly below 1 is allowed, because the shrinking may have begun by the time the hit
    // returns.
    EXPECT_GT(elastic.progress(), 0.95f); // grown without restart: from full size
    EXPECT_GT(airbag.localScale().x, 0.9f);
    const double crashedAt = s.e.time().realTime();
    s.runUntilReal(crashedAt, 0.5);
    EXPECT_GT(airbag.localScale().x, 0.0f);
    s.runUntilReal(crashedAt, 1.05); // the default rate shrinks it in one second
    EXPECT_EQ(airbag.localScale(), Vector3{});
    // The airbag vanishes by reaching zero scale, not by being switched off; the elastic component
    // disables itself when it is done.
    EXPECT_TRUE(airbag.activeSelf());
    EXPECT_FALSE(elastic.enabled());
}

TEST(RagdollYaratCs, AirbagNeverShowsWhenNotOpenedOrMadeAtZeroScale) {
    struct Case {
        const char* name;
        bool airbagAcma;
        Vector3 scale;
        bool elasticCalled;
    };
    // Two ways to stay unseen: with airbagAcma clear the object is never activated, while a
    // template scale of zero leaves it active and its elastic component running, but with no size.
    const std::vector<Case> cases = {
        {"airbagAcma clear", false, {1, 1, 1}, false},
        {"zero scale in the template", true, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrashScene s({.airbagAcma = c.airbagAcma, .airbagScale = c.scale});
        GameObject& airbag = s.part("airbag");
        const auto& elastic = *airbag.getComponent<ElasticScale>();
        s.hit();
        EXPECT_EQ(elastic.enabled(), c.elasticCalled);
        EXPECT_EQ(airbag.activeSelf(), c.airbagAcma);
        for (int frame = 0; frame < 80; ++frame) {
            // Visible means active and of non-zero size together. The check comes before each
            // step, so the state left by the crash itself is covered too.
            EXPECT_FALSE(airbag.activeInHierarchy() && airbag.localScale() != Vector3{}) << frame;
            s.e.step();
        }
        expectDriverSwapped(s, true);
    }
}

TEST(RagdollYaratCs, AICarLogsKillsItsEngineAndKeepsItsEffectsOn) {
    CrashScene s({.isAI = true, .configure = [](GameObject& root, RagdollYaratCs&) {
                      root.getComponent<vehicle::CarController>()->aiThrottle = 1;
                  }});
    const auto& car = *s.car->getComponent<vehicle::CarController>();
    // Gives the throttle time to build up speed, without which the later slowdown could not be
    // seen.
    s.e.runFor(1);
    s.hit();
    EXPECT_EQ(s.log.messages(), std::vector<std::string>{"isAI değeri: True"});
    EXPECT_EQ(s.log.entries().front().level, LogLevel::Info);
    EXPECT_TRUE(s.on<vehicle::DamageablePart>("engine").isDead());
    // With no routine started, nothing will switch the effects off, as the check twelve seconds
    // later confirms.
    EXPECT_EQ(s.crash->routineCount(), 0u);
    expectDriverSwapped(s, true);

    const float speedAtCrash = car.speed();
    EXPECT_GT(speedAtCrash, 0);
    s.e.runFor(1);
    EXPECT_LT(car.speed(), speedAtCrash); // no drive left: it coasts
    // Together with the second above this makes twelve seconds, well past the ten after which
    // another car's effects stop.
    s.e.runFor(11);
    expectEffects(s, true, "long after the crash");
    EXPECT_EQ(s.log.entries().size(), 1u);
}

TEST(RagdollYaratCs, EmptyEffectListStillStopsTheBurningSound) {
    // Without effects the smoke, flames and debris objects do not exist either, so expectEffects
    // cannot be used and the sound is checked alone.
    CrashScene s({.effects = false});
    s.hit();
    const double crashedAt = s.e.time().realTime();
    EXPECT_TRUE(s.on<AudioSource>("burning").isPlaying());
    s.runUntilReal(crashedAt, 9.9);
    EXPECT_TRUE(s.on<AudioSource>("burning").isPlaying());
    s.runUntilReal(crashedAt, 10.1);
    EXPECT_FALSE(s.on<AudioSource>("burning").isPlaying());
    EXPECT_TRUE(s.log.entries().empty());
}

TEST(RagdollYaratCs, DestroyedDuringTheWait) {
    // An effect outside the car shows whether the routine still switched anything off.
    Ref<GameObject> street;
    // Each scene creates its own street fire and points the outer reference at it, so the second
    // block does not use the object of the first.
    const auto addStreetFire = [&street](GameObject& root, RagdollYaratCs& c) {
        street = root.engine().createObject("streetFire");
        c.vfxListesi.push_back(street);
    };
    {
        SCOPED_TRACE("the car: its routine ends with it");
        CrashScene s({.configure = addStreetFire});
        // Being in the list is enough: the switch-off at creation reaches an object outside the
        // car too.
        EXPECT_FALSE(street->activeSelf());
        s.hit();
        const double crashedAt = s.e.time().realTime();
        s.runUntilReal(crashedAt, 5);
        s.car->destroy();
        s.runUntilReal(crashedAt, 11);
        // Still on a second after the wait would have ended, which shows that the routine did not
        // outlive the car.
        EXPECT_TRUE(street->activeSelf());
        EXPECT_TRUE(s.log.entries().empty());
    }
    {
        SCOPED_TRACE("the burning sound: the rest still goes off");
        CrashScene s({.configure = addStreetFire});
        s.hit();
        const double crashedAt = s.e.time().realTime();
        s.runUntilReal(crashedAt, 5);
        // A sound destroyed after the crash is passed over without a log line, and the remaining
        // switch-offs still happen. From here on the part cannot be looked up, so the effects are
        // checked one by one.
        s.part("burning").destroy();
        s.runUntilReal(crashedAt, 10.1);
        EXPECT_FALSE(street->activeSelf());
        EXPECT_FALSE(s.part("flames").activeSelf());
        EXPECT_FALSE(s.on<ParticleSystem>("smoke").isEmitting());
        EXPECT_TRUE(s.log.entries().empty());
    }
}

TEST(RagdollYaratCs, AMissingReferenceIsReportedAndTheRestOfTheCrashGoesOn) {
    struct Case {
        const char* name;
        Options options;
        const char* field;
    };
    const std::vector<Case> cases = {
        {"no ragdoll",
         {.configure = [](GameObject&, RagdollYaratCs& c) { c.prefab.reset(); }},
         "'prefab'"},
        {"no airbag",
         {.configure = [](GameObject&, RagdollYaratCs& c) { c.airbag.reset(); }},
         "'airbag'"}, // needed at the first frame and at the crash
        {"airbag without its elastic component",
         {.configure = [](GameObject& root,
                          RagdollYaratCs& c) { c.airbag = root.createChild("plainAirbag"); }},
         "'ElasticScale on airbag'"},
        {"engine object without its part",
         {.isAI = true,
          .configure = [](GameObject& root,
                          RagdollYaratCs& c) { c.motorKapat = root.createChild("noPart"); }},
         "'DamageablePart on motorKapat'"},
        {"empty effect entry",
         {.configure = [](GameObject&, RagdollYaratCs& c) { c.vfxListesi.emplace_back(); }},
         "'vfxListesi[3]'"}, // needed at creation, at the crash and at the switch-off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrashScene s(c.options);
        s.hit();
        // Runs past the ten-second wait, so that the switch-off has also met the missing
        // reference.
        s.e.runFor(10.1);
        // Once for the component's life, however many steps needed it.
        const auto errors = s.log.messages(LogLevel::Error);
        // Stops the test before errors[0] is read from an empty list.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr(c.field));
        EXPECT_THAT(errors[0], HasSubstr("RagdollYaratCs"));
        // The driver swap and the explosion stand for the rest of the crash; the explosion clip is
        // long enough to be still playing now.
        EXPECT_TRUE(s.part("driver2").activeSelf());
        EXPECT_TRUE(s.on<AudioSource>("explosion").isPlaying());
    }
}
