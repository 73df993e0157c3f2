/*
 * Checks a playlist component that shuffles its clips, plays them through and shuffles again, by
 * stepping an engine frame by frame and noting when clips begin. A test arranges the clip list
 * before the first step, because that step shuffles and starts entry 0. The order is steered in
 * two ways: queued results fix the draws of a shuffle, while a twin generator with the same seed
 * predicts them. With quarter-second frames a one-second clip fills four frames, so the expected
 * frame numbers can be written out exactly.
 */
#include "Listening.hpp"
#include "game/music/OtoSoundtrackSC.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "support/LogCapture.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using engine::AudioSource;
using engine::Engine;
using engine::GameObject;
using game::OtoSoundtrackSC;
using music_testing::clipNames;
using music_testing::listen;
using music_testing::Start;

namespace {

constexpr std::uint64_t kSeed = 7;

/// A playlist of one-second clips A, B, C on a speaker that already carries its audio source.
/// The first frame has not run yet.
struct Rig {
    Engine e{music_testing::quarterSecondFrames(kSeed)};
    testing_support::LogCapture log{e.log()};
    std::shared_ptr<engine::AudioClip> A = e.assets().addClip("A", 1.0);
    std::shared_ptr<engine::AudioClip> B = e.assets().addClip("B", 1.0);
    std::shared_ptr<engine::AudioClip> C = e.assets().addClip("C", 1.0);
    GameObject& speaker = e.createObject("speaker");
    AudioSource& source = speaker.addComponent<AudioSource>();
    OtoSoundtrackSC& playlist = speaker.addComponent<OtoSoundtrackSC>();

    Rig() { playlist.audioClips = {A, B, C}; }
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (const auto& c : playlist.audioClips) {
            names.push_back(c ? c->name : "-");
        }
        return names;
    }
};

struct PlaylistFixture : ::testing::Test, Rig {};

} // namespace

TEST(OtoSoundtrackSC, ShuffleIsForwardFisherYatesFromTheEnginesGenerator) {
    // Draw i is the r in [i, count) that entry i is exchanged with.
    struct Case {
        std::initializer_list<int> draws;
        std::vector<std::string> order;
    };
    // Draws {2, 2, 2} turn A B C into C B A at entry 0, then into C A B at entry 1; entry 2 is
    // exchanged with itself.
    const Case cases[] = {
        {{0, 1, 2}, {"A", "B", "C"}}, {{2, 2, 2}, {"C", "A", "B"}}, {{1, 2, 2}, {"B", "C", "A"}},
        {{2, 1, 2}, {"C", "B", "A"}}, {{0, 2, 2}, {"A", "C", "B"}},
    };
    for (const auto& c : cases) {
        Rig r;
        r.e.random().queueResults(c.draws);
        r.e.step();
        EXPECT_EQ(r.order(), c.order);
        EXPECT_EQ(r.source.playingClip()->name, c.order.front()); // entry 0, in the first frame
        EXPECT_EQ(r.source.time(), 0.25);
        EXPECT_EQ(r.playlist.currentClipIndex(), 0);
    }
}

TEST(OtoSoundtrackSC, ShuffleDrawsEachPositionFromTheRestOfTheList) {
    // Without queued results: entry i is exchanged with one drawn in [i, count) from the
    // generator, so the same seed gives the same order on every run.
    Rig r;
    for (const char* name : {"D", "E", "F", "G", "H"}) {
        r.playlist.audioClips.push_back(r.e.assets().addClip(name, 1.0));
    }
    // The order is copied before the first step, so the exchanges below start from the same
    // unshuffled list, A to H, as the component's.
    std::vector<std::string> expected = r.order();
    engine::Random twin(kSeed);
    const int count = static_cast<int>(expected.size());
    for (int i = 0; i < count; ++i) {
        std::swap(expected[static_cast<std::size_t>(i)],
                  expected[static_cast<std::size_t>(twin.range(i, count))]);
    }
    r.e.step();
    EXPECT_EQ(r.order(), expected);
}

TEST_F(PlaylistFixture, EachPassPlaysTheShuffledListThroughThenReshuffles) {
    e.random().queueResults({2, 2, 2}); // C A B
    e.step();
    // The second shuffle works on the order the first one left, not on A B C. Queueing its draws
    // here is early enough: C, A and B begin in frames 1, 5 and 9, so the next shuffle comes in
    // frame 13.
    e.random().queueResults({2, 1, 2}); // C A B -> B A C
    // Covers frames 2 to 24. The C of frame 1 is therefore not in the list, and the C of frame 21
    // ends in the last frame, before a third shuffle could change the order checked below.
    std::vector<Start> heard = listen(e, source, 23);
    EXPECT_EQ(heard, (std::vector<Start>{{"A", 5},
                                         {"B", 9},
                                         {"B", 13}, // the end of one pass starts the next
                                         {"A", 17},
                                         {"C", 21}}));
    EXPECT_EQ(order(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(playlist.currentClipIndex(), 2);
    EXPECT_EQ(playlist.audioSource().get(), &source);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PlaylistFixture, PassesArePermutationsOfTheList) {
    // Four frames a clip, three clips a pass, twenty passes: 240 frames give 60 starts.
    const auto passes = clipNames(listen(e, source, 4 * 3 * 20));
    ASSERT_EQ(passes.size(), 60u);
    for (std::size_t pass = 0; pass < 20; ++pass) {
        std::vector<std::string> heard(passes.begin() + 3 * pass, passes.begin() + 3 * pass + 3);
        // Sorting drops the order, which the seed decides, and leaves the question whether a pass
        // repeated or missed a clip.
        std::sort(heard.begin(), heard.end());
        EXPECT_EQ(heard, (std::vector<std::string>{"A", "B", "C"})) << "pass " << pass;
    }
}

TEST_F(PlaylistFixture, SingleClipPlaysAgainOnTheFrameAfterEachEnd) {
    playlist.audioClips = {A};
    EXPECT_EQ(listen(e, source, 12), (std::vector<Start>{{"A", 1}, {"A", 5}, {"A", 9}}));
}

TEST_F(PlaylistFixture, EmptyEntryWarnsWithItsShuffledIndexAndWaitsOneFrame) {
    playlist.audioClips = {A, nullptr, B};
    e.random().queueResults({0, 1, 2}); // kept in order
    // A ends in frame 4, frame 5 goes to the warning about entry 1, and B follows in frame 6. B
    // ends in frame 9, so listening stops before the next shuffle needs further draws.
    EXPECT_EQ(listen(e, source, 9), (std::vector<Start>{{"A", 1}, {"B", 6}}));
    ASSERT_EQ(log.messages(), (std::vector<std::string>{"Index 1 için ses dosyası null."}));
    EXPECT_EQ(log.entries().front().level, engine::LogLevel::Warning);
    EXPECT_EQ(log.entries().front().frame, 5u);
}

TEST_F(PlaylistFixture, ListOfEmptyEntriesWarnsOncePerFrame) {
    playlist.audioClips = {nullptr, nullptr};
    e.run(6);
    // The index alternates between 0 and 1 as passes of two entries go by, so six frames make
    // three passes and the two counts are added.
    EXPECT_EQ(log.count("Index 0 için ses dosyası null.") +
                  log.count("Index 1 için ses dosyası null."),
              6u);
    for (std::size_t i = 0; i < log.entries().size(); ++i) {
        EXPECT_EQ(log.entries()[i].frame, i + 1);
    }
}

TEST(OtoSoundtrackSC, MissingListWarnsOnceAndStaysSilent) {
    Engine e{music_testing::quarterSecondFrames()};
    testing_support::LogCapture log{e.log()};
    // The list is left unfilled and the object gets no audio source from the test, so the checks
    // below can tell that the missing list ends the playing but not the set-up of the source.
    auto& playlist = e.createObject("speaker").addComponent<OtoSoundtrackSC>();
    e.run(5);
    EXPECT_EQ(
        log.messages(engine::LogLevel::Warning),
        (std::vector<std::string>{"OtoSoundtrackSC script'ine atanan ses dosyası bulunamadı."}));
    EXPECT_EQ(log.entries().size(), 1u);
    ASSERT_TRUE(playlist.audioSource()); // added there all the same
    EXPECT_FALSE(playlist.audioSource()->isPlaying());
    EXPECT_EQ(playlist.routineCount(), 0u);
}

TEST(OtoSoundtrackSC, PassInWhichNothingStartsTakesOneFrame) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> arrange;
    };
    const Case cases[] = {
        {"source switched off", [](Rig& r) { r.source.setEnabled(false); }},
        {"clips without sound",
         [](Rig& r) {
             r.playlist.audioClips = {r.e.assets().addClip("silence", 0),
                                      r.e.assets().addClip("nothing", 0),
                                      r.e.assets().addClip("void", 0)};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.arrange(r);
        // The first frame shuffles at set-up and again after its one pass; each later frame
        // makes one pass and one shuffle of three draws.
        music_testing::DrawWatch draws(r.e, kSeed);
        EXPECT_TRUE(draws.runQueued(1, {2, 2, 2, 2, 2, 2}));
        EXPECT_TRUE(draws.runQueued(30, {2, 2, 2}));
        EXPECT_EQ(r.e.time().frameCount(), 31u);
        EXPECT_FALSE(r.source.isPlaying());
        EXPECT_TRUE(r.log.entries().empty());
    }
}
