/*
 * Checks a player that plays an intro once and then random passes, in which an entry leaves the
 * choice once it has been drawn. Where draws are queued before the frames that use them, the
 * expected starts can be worked out by hand; where chance is left in, a pass is sorted and its
 * contents compared. Start frames follow from the quarter-second steps: a one-second intro fills
 * frames 1 to 4, and the first random clip begins in frame 5.
 */
#include "Listening.hpp"
#include "game/music/StartSoundtrackSC.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/LogCapture.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using engine::AudioSource;
using engine::Engine;
using engine::GameObject;
using game::StartSoundtrackSC;
using music_testing::clipNames;
using music_testing::listen;
using music_testing::Start;

namespace {

constexpr std::uint64_t kSeed = 11;

/// An intro I and random clips A, B, C, all one second long, on a speaker that already
/// carries its audio source. The first frame has not run yet.
struct Rig {
    Engine e{music_testing::quarterSecondFrames(kSeed)};
    testing_support::LogCapture log{e.log()};
    std::shared_ptr<engine::AudioClip> I = e.assets().addClip("I", 1.0);
    std::shared_ptr<engine::AudioClip> A = e.assets().addClip("A", 1.0);
    std::shared_ptr<engine::AudioClip> B = e.assets().addClip("B", 1.0);
    std::shared_ptr<engine::AudioClip> C = e.assets().addClip("C", 1.0);
    GameObject& speaker = e.createObject("speaker");
    AudioSource& source = speaker.addComponent<AudioSource>();
    StartSoundtrackSC& player = speaker.addComponent<StartSoundtrackSC>();

    Rig() {
        player.firstClip = I;
        player.randomClips = {A, B, C};
    }
};

struct IntroFixture : ::testing::Test, Rig {};

} // namespace

TEST_F(IntroFixture, IntroThenPassesWithoutRepeats) {
    // Draws are positions among the entries not yet played in the pass.
    e.random().queueResults({1, 1, 0, 0, 0, 0}); // B C A, then A B C
    // From A B C draw 1 takes B, from the remaining A C draw 1 takes C, and A is left for draw 0.
    // The 28 frames hold the intro and six clips, so no draw beyond the six queued is needed.
    EXPECT_EQ(listen(e, source, 28),
              (std::vector<Start>{{"I", 1},
                                  {"B", 5}, // the frame after the intro ended
                                  {"C", 9},
                                  {"A", 13},
                                  {"A", 17}, // a pass may start with the clip that ended the last
                                  {"B", 21},
                                  {"C", 25}}));
    // Entries are used up within a pass, not in the list itself, which keeps its length and order
    // for the next pass.
    EXPECT_EQ(player.randomClips, (std::vector<std::shared_ptr<const engine::AudioClip>>{A, B, C}));
    EXPECT_EQ(player.audioSource().get(), &source);
    EXPECT_EQ(player.routineCount(), 1u); // the intro routine has handed over and ended
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(IntroFixture, EveryPassIsAPermutationAndTheIntroIsNotInIt) {
    // 61 clips of four frames: the intro and twenty passes of three.
    const auto heard = clipNames(listen(e, source, 4 * 61));
    ASSERT_EQ(heard.size(), 61u);
    EXPECT_EQ(heard.front(), "I");
    for (std::size_t pass = 0; pass < 20; ++pass) {
        const auto from = heard.begin() + 1 + 3 * static_cast<std::ptrdiff_t>(pass);
        std::vector<std::string> names(from, from + 3);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"})) << "pass " << pass;
    }
}

TEST_F(IntroFixture, EntriesCountByPositionAndEmptyOnesAreDroppedInTheSameFrame) {
    player.randomClips = {A, nullptr, A};
    e.random().queueResults({1, 0, 0}); // the empty entry, then A, then A
    // In frame 5 draw 1 removes the empty entry and the next draw picks an A, so no frame is lost.
    // The other A is an entry of its own and plays in frame 9.
    EXPECT_EQ(listen(e, source, 12), (std::vector<Start>{{"I", 1}, {"A", 5}, {"A", 9}}));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(IntroFixture, SingleRandomClipPlaysAgainOnTheFrameAfterEachEnd) {
    player.randomClips = {B};
    EXPECT_EQ(listen(e, source, 16), (std::vector<Start>{{"I", 1}, {"B", 5}, {"B", 9}, {"B", 13}}));
}

TEST_F(IntroFixture, IntroThatDoesNotStartIsFollowedInTheSameFrame) {
    player.firstClip = e.assets().addClip("silence", 0);
    // The clip of length 0 does not start, so the first draw is already made in frame 1: position
    // 2 of A B C is C.
    e.random().queueResults({2});
    EXPECT_EQ(listen(e, source, 1), (std::vector<Start>{{"C", 1}}));
}

TEST(StartSoundtrackSC, WarningsForMissingClips) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> arrange;
        std::vector<Start> heard; // over 12 frames
        const char* warning;
        std::uint64_t warningFrame;
    };
    // Without an intro the random clips are not reached either, and the warning comes in frame 1.
    // Without random clips the intro still plays through frame 4, and the lack is noticed at the
    // handover in frame 5.
    const Case cases[] = {
        {"no intro",
         [](Rig& r) { r.player.firstClip = nullptr; },
         {},
         "Birinci ses dosyası atanmamış.",
         1},
        {"no random clips",
         [](Rig& r) { r.player.randomClips.clear(); },
         {{"I", 1}},
         "Random çalınacak ses dosyası bulunamadı.",
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.arrange(r);
        EXPECT_EQ(listen(r.e, r.source, 12), c.heard);
        ASSERT_EQ(r.log.messages(engine::LogLevel::Warning), (std::vector<std::string>{c.warning}));
        EXPECT_EQ(r.log.entries().size(), 1u);
        EXPECT_EQ(r.log.entries().front().frame, c.warningFrame);
        // Both cases are final: with no routine left, nothing tries again in later frames.
        EXPECT_EQ(r.player.routineCount(), 0u);
    }
}

TEST(StartSoundtrackSC, AddsASourceWhenTheObjectHasNone) {
    Engine e{music_testing::quarterSecondFrames()};
    auto& player = e.createObject("speaker").addComponent<StartSoundtrackSC>();
    player.firstClip = e.assets().addClip("I", 1.0);
    e.step();
    ASSERT_TRUE(player.audioSource());
    EXPECT_EQ(player.audioSource()->playingClip(), player.firstClip);
}

TEST(StartSoundtrackSC, PassInWhichNothingStartsTakesOneFrame) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> arrange;
        int introFrames; // frames before the first random pass
    };
    const Case cases[] = {
        {"all entries empty",
         [](Rig& r) {
             r.player.randomClips = {nullptr, nullptr, nullptr};
         },
         4},
        {"source switched off", [](Rig& r) { r.source.setEnabled(false); }, 0},
        {"clips without sound",
         [](Rig& r) {
             auto silence = r.e.assets().addClip("silence", 0);
             r.player.firstClip = silence;
             // The same clip fills three positions, and since entries count by position a pass
             // still takes three draws.
             r.player.randomClips = {silence, silence, silence};
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.arrange(r);
        // One pass over three entries draws in [0, 3), [0, 2) and [0, 1).
        music_testing::DrawWatch draws(r.e, kSeed);
        // With no results queued, this also shows that an intro that plays makes no draws in its
        // four frames. A count of 0 runs no frame, as the random passes then begin in frame 1.
        EXPECT_TRUE(draws.runQueued(c.introFrames, {}));
        EXPECT_TRUE(draws.runQueued(30, {0, 0, 0}));
        EXPECT_EQ(r.e.time().frameCount(), static_cast<std::uint64_t>(30 + c.introFrames));
        EXPECT_FALSE(r.source.isPlaying());
        EXPECT_TRUE(r.log.entries().empty());
    }
}
