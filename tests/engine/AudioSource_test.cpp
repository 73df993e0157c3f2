/*
 * Plays clips on an audio source and checks its position, its state and the mixer's list of
 * playing sources. Most tests use frames of a quarter of a second, so a one-second clip ends in
 * the fourth; two use the default clock of 1/60 s for real time and rounding. A test sets a clip,
 * calls play, steps the engine and reads the result. Starting and pausing show at once, while the
 * position moves on in the audio phase of a frame.
 */
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/Frames.hpp"
#include "support/Probe.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using engine::AudioSource;
using engine::Engine;
using engine::GameObject;

namespace {

using testing_support::quarterSecondFrames;

/// An engine with one source and two clips.
struct Radio {
    // Members are destroyed in reverse order, so the journal has to stay above the engine, whose
    // probes refer to it. The engine in turn must come before the object, the source and the clips
    // made from it.
    std::vector<std::string> journal; // for probes: outlives the engine
    Engine e{quarterSecondFrames()};
    GameObject& object = e.createObject("radio");
    AudioSource& source = object.addComponent<AudioSource>();
    std::shared_ptr<engine::AudioClip> oneSecond = e.assets().addClip("song", 1.0);
    std::shared_ptr<engine::AudioClip> twoSeconds = e.assets().addClip("intro", 2.0);
};

struct AudioFixture : ::testing::Test, Radio {};

// Keeps the order of the mixer's list, which one test depends on. It follows the clip pointer
// without a check, so a listed source must have a playing clip.
std::vector<std::string> playingClipNames(const Engine& e) {
    std::vector<std::string> names;
    for (const auto& s : e.audio().playingSources()) {
        names.push_back(s->playingClip()->name);
    }
    return names;
}

} // namespace

TEST_F(AudioFixture, IsPlayingOverTheLifeOfAClip) {
    // What a component sees in its every-frame call, and what holds once the frame is over:
    // the clip ends in the audio phase of the frame that reaches its length.
    std::vector<bool> seenInEveryFrame;
    auto& watcher = object.addComponent<testing_support::Probe>(journal);
    // The probe keeps references to this test's local vector, so no frame may run after the test
    // body has ended.
    watcher.atEveryFrame = [&](auto&) { seenInEveryFrame.push_back(source.isPlaying()); };
    source.clip = oneSecond;
    source.play();
    ASSERT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);

    struct Row {
        bool playing;
        double time;
    };
    // The fourth frame reaches the length of 1.0, and from then on the source is stopped and its
    // time is back at 0, not held at the end.
    const Row afterFrame[] = {{true, 0.25}, {true, 0.5}, {true, 0.75}, {false, 0}, {false, 0}};
    for (std::size_t frame = 0; frame < std::size(afterFrame); ++frame) {
        e.step();
        SCOPED_TRACE("after frame " + std::to_string(frame + 1));
        EXPECT_EQ(source.isPlaying(), afterFrame[frame].playing);
        EXPECT_EQ(source.time(), afterFrame[frame].time);
    }
    // In the fourth frame the probe still sees the clip playing, because its call comes before the
    // audio phase that ends it. The first false appears in the fifth.
    EXPECT_EQ(seenInEveryFrame, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(source.playingClip(), nullptr);
    EXPECT_TRUE(e.audio().playingSources().empty());
}

TEST_F(AudioFixture, PlayStartsTheSetClipFromItsBeginningReplacingTheCurrentOne) {
    source.clip = twoSeconds;
    source.play();
    e.run(3);
    // The set clip and the playing clip are separate: the assignment leaves the two-second clip
    // running at 0.75 s, and the next play swaps it and starts at 0.
    source.clip = oneSecond; // takes effect at the next play only
    EXPECT_EQ(source.playingClip(), twoSeconds);
    EXPECT_EQ(source.time(), 0.75);
    source.play();
    EXPECT_EQ(source.playingClip(), oneSecond);
    EXPECT_EQ(source.time(), 0);
    e.run(3);
    EXPECT_TRUE(source.isPlaying()); // the one-second clip, 0.75 s in
    e.step();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioFixture, PauseHoldsThePositionUntilUnPause) {
    source.clip = oneSecond;
    source.play();
    e.step();
    source.pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    // Ten frames are 2.5 s, longer than the whole clip, so a position that still moved would have
    // ended it. A paused source also leaves the mixer's list, although it keeps its place in the
    // clip.
    e.run(10);
    EXPECT_EQ(source.time(), 0.25);
    EXPECT_TRUE(e.audio().playingSources().empty());
    source.unPause();
    EXPECT_TRUE(source.isPlaying());
    e.run(2);
    EXPECT_EQ(source.time(), 0.75);
    source.pause();
    source.play(); // play while paused starts over
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);
}

// A pause before play is not remembered, so the later play runs normally. An unPause on a source
// that is already playing changes nothing either: one frame still gives 0.25.
TEST_F(AudioFixture, PauseAndUnPauseWithoutPlaybackDoNothing) {
    source.clip = oneSecond;
    source.pause();
    source.unPause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(source.isPaused());
    source.play();
    source.unPause();
    e.step();
    EXPECT_EQ(source.time(), 0.25);
}

TEST_F(AudioFixture, PitchSetsTheRateAtWhichThePlaybackAdvances) {
    // A one-second clip at pitch 2 is half a second long; at 0.5, two seconds. A pitch changed
    // during the playback moves it on at the new rate from the next audio phase.
    source.clip = oneSecond;
    // The time is a position in the clip, not time elapsed. At pitch 2 a frame moves it by 0.5 and
    // the second frame ends the clip; at 0.5 a frame moves it by 0.125, so seven give 0.875 and
    // the eighth ends it.
    source.setPitch(2);
    source.play();
    e.step();
    EXPECT_EQ(source.time(), 0.5);
    e.step();
    EXPECT_FALSE(source.isPlaying());
    source.setPitch(0.5f);
    source.play();
    e.run(7);
    EXPECT_EQ(source.time(), 0.875);
    EXPECT_TRUE(source.isPlaying());
    e.step();
    EXPECT_FALSE(source.isPlaying());

    // Zero and negative pitches are raised to the lowest one and 100 is lowered to the highest,
    // while a value within the range is kept as it is.
    const std::pair<float, float> clamped[] = {{0, AudioSource::kLowestPitch},
                                               {-1, AudioSource::kLowestPitch},
                                               {1.5f, 1.5f},
                                               {100, AudioSource::kHighestPitch}};
    for (const auto& [asked, got] : clamped) {
        source.setPitch(asked);
        EXPECT_EQ(source.pitch(), got) << asked;
    }
}

TEST_F(AudioFixture, EachPlayStartsANewPlayback) {
    source.clip = oneSecond;
    EXPECT_EQ(source.playbacks(), 0u);
    source.play();
    // The second play replaces a playback that has just begun, and still counts as a new one.
    source.play();
    EXPECT_EQ(source.playbacks(), 2u);
    source.pause();
    source.unPause(); // the same playback goes on
    EXPECT_EQ(source.playbacks(), 2u);
}

// A muted source keeps its place in the mixer's list and its clip keeps moving, so after unmuting
// the sound is at 0.75 s and not back at the start.
TEST_F(AudioFixture, MuteSilencesWithoutStopping) {
    source.clip = oneSecond;
    source.mute = true;
    source.play();
    e.run(3);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(playingClipNames(e), (std::vector<std::string>{"song"}));
    source.mute = false;
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.75);
}

TEST(AudioSource, PlaybackThatDoesNotStart) {
    struct Case {
        const char* name;
        std::function<void(Radio&)> arrange;
    };
    // In all of these play is called after the obstacle is in place. The inactive parent shows
    // that the source's own object being active is not enough; its parent counts too.
    const Case cases[] = {
        {"no clip", [](Radio&) {}},
        {"zero-length clip", [](Radio& f) { f.source.clip = f.e.assets().addClip("x", 0); }},
        {"inactive object",
         [](Radio& f) {
             f.source.clip = f.oneSecond;
             f.object.setActive(false);
         }},
        {"inactive parent",
         [](Radio& f) {
             f.source.clip = f.oneSecond;
             f.source.gameObject().setParent(&f.e.createObject("hidden"));
             f.source.gameObject().parent()->setActive(false);
         }},
        {"disabled source",
         [](Radio& f) {
             f.source.clip = f.oneSecond;
             f.source.setEnabled(false);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Radio f;
        c.arrange(f);
        f.source.play();
        EXPECT_FALSE(f.source.isPlaying());
        // A frame is run as well, to show that the refused play is not kept and started later.
        f.e.step();
        EXPECT_FALSE(f.source.isPlaying());
        EXPECT_EQ(f.source.time(), 0);
        EXPECT_TRUE(f.e.audio().playingSources().empty());
    }
}

// Calling play with a null clip acts as a stop: the playback of the earlier clip ends at once and
// is not left running.
TEST_F(AudioFixture, PlayWithoutAClipStopsTheCurrentPlayback) {
    source.clip = oneSecond;
    source.play();
    source.clip = nullptr;
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.playingClip(), nullptr);
}

TEST(AudioSource, LeavingTheSceneStopsThePlayback) {
    struct Case {
        const char* name;
        std::function<void(Radio&)> act;
    };
    const Case cases[] = {
        {"deactivated", [](Radio& f) { f.object.setActive(false); }},
        {"disabled", [](Radio& f) { f.source.setEnabled(false); }},
        {"parent deactivated",
         [](Radio& f) {
             GameObject& parent = f.e.createObject("car");
             f.object.setParent(&parent);
             parent.setActive(false);
         }},
        {"destroyed", [](Radio& f) { f.object.destroy(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Radio f;
        f.source.clip = f.oneSecond;
        // Looping rules out that the clip has simply come to its end, so an empty mixer list can
        // only be the result of the act.
        f.source.loop = true;
        f.source.play();
        f.e.step();
        // Tells whether the object still exists after the frame. Once it is destroyed, the plain
        // references in Radio must not be used, so the checks below are made only while this one
        // holds.
        const engine::Ref<GameObject> object(f.object);
        c.act(f);
        f.e.step();
        EXPECT_TRUE(f.e.audio().playingSources().empty());
        if (object) {
            EXPECT_FALSE(f.source.isPlaying());
            // Turns everything back on, whichever of the switches this case had turned off, so
            // that nothing but the stopped playback itself can keep the source silent.
            f.object.setActive(true);
            f.source.setEnabled(true);
            if (f.object.parent() != nullptr) {
                f.object.parent()->setActive(true);
            }
            EXPECT_FALSE(f.source.isPlaying()); // it does not resume by itself
        }
    }
}

TEST_F(AudioFixture, ASourceFreedBeforeItCameToLifeLeavesTheMixer) {
    // A template whose build starts a sound and then fails: the object is freed without ever
    // being torn down, and the mixer must not keep its source.
    const auto clip = oneSecond;
    // The clip is captured by value as a shared pointer, so the template holds it on its own and
    // does not depend on the fixture.
    const engine::ObjectTemplate failing("speaker", [clip](GameObject& root) {
        auto& s = root.addComponent<AudioSource>();
        s.clip = clip;
        s.play();
        // Makes sure the sound has really started before the failure; otherwise the mixer would
        // have nothing to let go of and the test would prove nothing.
        EXPECT_TRUE(s.isPlaying());
        throw std::runtime_error("build failed");
    });
    source.clip = twoSeconds;
    source.play();
    EXPECT_THROW(e.instantiate(failing, {}, {}), std::runtime_error);
    EXPECT_EQ(playingClipNames(e), (std::vector<std::string>{"intro"}));
    // Two more frames make the mixer go through its list after the object has been freed. The
    // other source is not disturbed and reaches 0.5 s.
    e.run(2);
    EXPECT_EQ(playingClipNames(e), (std::vector<std::string>{"intro"}));
    EXPECT_EQ(source.time(), 0.5);
}

TEST_F(AudioFixture, LoopingClipWrapsAroundAndKeepsPlaying) {
    source.clip = oneSecond;
    source.loop = true;
    source.play();
    // Six frames are 1.5 s, so the position has wrapped once and stands at 0.5. With looping off,
    // two more frames reach 1.0 and the clip ends instead of wrapping.
    e.run(6);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.5);
    source.loop = false; // the clip now ends at its next end
    e.run(2);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSource, PlaybackFollowsRealTimeWhateverTheTimeScale) {
    // At scale 0 the game time stands still while the clip still ends after ten real seconds; at
    // 0.6 the game time has reached 6 s by then.
    for (const float scale : {1.0f, 0.6f, 0.0f}) {
        SCOPED_TRACE(scale);
        Engine e; // the default clock: 1/60 s of real time per frame
        e.time().setTimeScale(scale);
        auto& source = e.createObject("radio").addComponent<AudioSource>();
        source.clip = e.assets().addClip("song", 10.0);
        source.play();
        e.runFor(9.9);
        EXPECT_TRUE(source.isPlaying());
        // Holds because play was called before the first frame, so the position and the real time
        // both count from 0.
        EXPECT_NEAR(source.time(), e.time().realTime(), 1e-9);
        e.runFor(0.1);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_NEAR(e.time().time(), 10.0 * scale, 1e-6);
    }
}

TEST_F(AudioFixture, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    const auto clip = oneSecond;
    engine::ObjectTemplate templ("speaker", [clip](GameObject& root) {
        auto& s = root.addComponent<AudioSource>();
        s.clip = clip;
        // Set while the template is being built, before the source is enabled, so the instance is
        // already playing when instantiate returns.
        s.playOnAwake = true;
    });
    GameObject& speaker = e.instantiate(templ, {}, {});
    auto& s = *speaker.getComponent<AudioSource>();
    EXPECT_TRUE(s.isPlaying());
    e.run(2);
    // After two frames the clip stands at 0.5 s, so the 0 read below shows a fresh start and not a
    // playback that was resumed.
    speaker.setActive(false);
    speaker.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
    EXPECT_FALSE(source.isPlaying()); // off by default
}

TEST_F(AudioFixture, VolumeIsClampedToTheUnitRange) {
    EXPECT_EQ(source.volume(), 1.0f);
    // Values outside 0 to 1 go to the nearer end, so 1.5 gives 1 and -0.2 gives 0; 0.3 passes
    // unchanged.
    const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {1.5f, 1.0f}, {-0.2f, 0.0f}};
    for (const auto& [set, expected] : cases) {
        source.setVolume(set);
        EXPECT_EQ(source.volume(), expected) << set;
    }
}

TEST_F(AudioFixture, MixerListsThePlayingSourcesInTheOrderTheyStarted) {
    // Created after the fixture's source but played before it, so the expected list can only
    // follow the order of the play calls and not that of creation.
    auto& second = e.createObject("intro").addComponent<AudioSource>();
    second.clip = twoSeconds;
    second.play();
    source.clip = oneSecond;
    source.play();
    EXPECT_EQ(playingClipNames(e), (std::vector<std::string>{"intro", "song"}));
    second.pause();
    EXPECT_EQ(playingClipNames(e), (std::vector<std::string>{"song"}));
    second.unPause();
    // Four frames end the one-second song, while the intro is only halfway through its two seconds
    // and stays listed.
    e.run(4); // the song ends
    EXPECT_EQ(playingClipNames(e), (std::vector<std::string>{"intro"}));
}

TEST(AudioSource, ClipsEndOnTheFrameTheirLengthIsReachedAtSixtyFramesASecond) {
    // Frames of 1/60 s do not add up exactly in binary: 1,500 of them make 24.99999999999986.
    for (const double length : {2.5, 6.0, 25.0, 32.0, 40.0}) {
        SCOPED_TRACE("clip of " + std::to_string(length) + " s");
        Engine e; // real 1/60 s frames
        AudioSource& source = e.createObject("radio").addComponent<AudioSource>();
        source.clip = e.assets().addClip("song", length);
        source.play();
        const auto frames = static_cast<int>(length * 60);
        // One frame short of the length the clip must still play, so ending too early fails as
        // well as ending too late.
        e.run(frames - 1);
        EXPECT_TRUE(source.isPlaying());
        e.step();
        EXPECT_FALSE(source.isPlaying());
        // An exact comparison: the clock must arrive at the length itself, and not at a sum that
        // is off by a rounding error.
        EXPECT_EQ(e.time().realTime(), length);
    }
}
