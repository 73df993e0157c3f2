/*
 * Checks a radio driven by its buttons and slider: it starts muted, and clicks on the mute button
 * alternate between starting the next clip and pausing the source. Tests run one frame before the
 * first click, since the radio sets itself up in that frame. Clicks act at once, between frames,
 * so their effect can be checked right after them, while moving on after the end of a clip needs
 * frames to run. Un-muting, the next and previous buttons and the end of a clip all move the same
 * current index, which wraps around the list.
 */
#include "Listening.hpp"
#include "game/music/SoundtrackManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Image.hpp"
#include "support/LogCapture.hpp"

#include <functional>
#include <gtest/gtest.h>

using engine::AudioSource;
using engine::Button;
using engine::Colour;
using engine::Engine;
using engine::GameObject;
using game::SoundtrackManager;
using music_testing::clipNames;
using music_testing::listen;
using music_testing::Start;

namespace {

/// A radio with clips A, B, C of one second each on a speaker that already carries its audio
/// source, and a canvas with the mute button (and its image), the volume slider and the next
/// and previous buttons. The first frame has not run yet.
struct Rig {
    Engine e{music_testing::quarterSecondFrames()};
    testing_support::LogCapture log{e.log()};
    std::shared_ptr<engine::AudioClip> A = e.assets().addClip("A", 1.0);
    std::shared_ptr<engine::AudioClip> B = e.assets().addClip("B", 1.0);
    std::shared_ptr<engine::AudioClip> C = e.assets().addClip("C", 1.0);
    GameObject& canvas = e.createObject("canvas");
    Button& mute = canvas.createChild("mute").addComponent<Button>();
    engine::Image& muteImage = mute.gameObject().addComponent<engine::Image>();
    engine::Slider& slider = canvas.createChild("volume").addComponent<engine::Slider>();
    Button& next = canvas.createChild("next").addComponent<Button>();
    Button& previous = canvas.createChild("previous").addComponent<Button>();
    GameObject& speaker = e.createObject("speaker");
    AudioSource& source = speaker.addComponent<AudioSource>();
    SoundtrackManager& radio = speaker.addComponent<SoundtrackManager>();

    Rig() {
        radio.audioClips = {A, B, C};
        // The widgets are connected before the first frame because the set-up in that frame tints
        // the mute button and hides the other widgets.
        radio.volumeSlider = slider;
        radio.muteButton = mute;
        radio.nextButton = next;
        radio.previousButton = previous;
    }
    bool widgetsShown() const {
        return slider.gameObject().activeSelf() && next.gameObject().activeSelf() &&
               previous.gameObject().activeSelf();
    }
    // Not the opposite of widgetsShown(): with one or two of the three active both return false,
    // so a half-done toggle fails either check.
    bool widgetsHidden() const {
        return !slider.gameObject().activeSelf() && !next.gameObject().activeSelf() &&
               !previous.gameObject().activeSelf();
    }
};

/// The rig after its first frame.
struct Started : Rig {
    Started() { e.step(); }
};

struct RadioFixture : ::testing::Test, Started {};

std::string playing(const AudioSource& s) {
    return s.playingClip() != nullptr ? s.playingClip()->name : "";
}

} // namespace

TEST_F(RadioFixture, StartsMutedAndSilentWithTheWidgetsSetUp) {
    EXPECT_TRUE(listen(e, source, 20).empty()); // the every-frame step waits while muted
    EXPECT_TRUE(radio.isMuted());
    EXPECT_FALSE(source.mute); // the source's own flag is left alone until the first toggle
    EXPECT_EQ(radio.audioSource().get(), &source);
    EXPECT_EQ(speaker.components().size(), 2u); // no second source added
    EXPECT_EQ(muteImage.colour, SoundtrackManager::mutedColor);
    EXPECT_EQ(SoundtrackManager::mutedColor, Colour(1, 0, 0, 1));
    EXPECT_EQ(SoundtrackManager::unmutedColor, Colour(0, 1, 0, 1));
    EXPECT_TRUE(widgetsHidden());
    EXPECT_EQ(slider.value(), 0.5f);
    EXPECT_EQ(source.volume(), 0.5f);
    EXPECT_EQ(radio.currentClipIndex(), 0);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(RadioFixture, FirstUnMutePlaysTheSecondEntryAndTheListWrapsAround) {
    // The index is 0 after set-up and an un-mute moves on before it plays, so entry 1 is heard
    // first. B starts between frames 1 and 2, which is why listen() notes it in frame 2.
    ASSERT_TRUE(mute.click());
    EXPECT_EQ(playing(source), "B");
    EXPECT_FALSE(source.mute);
    EXPECT_EQ(muteImage.colour, SoundtrackManager::unmutedColor);
    EXPECT_TRUE(widgetsShown());
    // Each clip starts on the frame after the previous one ended.
    EXPECT_EQ(listen(e, source, 16),
              (std::vector<Start>{{"B", 2}, {"C", 6}, {"A", 10}, {"B", 14}}));
    EXPECT_TRUE(log.entries().empty());
}

TEST(SoundtrackManager, EachClipStartsTheFrameAfterTheLastOneReachedItsLengthAtSixtyFrames) {
    // Real 1/60 s frames, whose sums fall a hair short of whole seconds: no clip runs a frame
    // long, so the list does not drift.
    Engine e;
    GameObject& speaker = e.createObject("speaker");
    AudioSource& source = speaker.addComponent<AudioSource>();
    SoundtrackManager& radio = speaker.addComponent<SoundtrackManager>();
    Button& mute = e.createObject("mute").addComponent<Button>();
    const double lengths[] = {40, 2.5, 6, 25, 32}; // the first un-mute plays the second entry
    for (const double length : lengths) {
        radio.audioClips.push_back(e.assets().addClip(std::to_string(length), length));
    }
    radio.muteButton = mute;
    e.step();
    ASSERT_TRUE(mute.click());
    // The five clips last 105.5 s, or 6330 frames. The one extra frame is frame 6332, in which the
    // second entry starts again; that sixth start is needed to measure the 40-second clip before
    // it.
    const auto starts = listen(e, source, 60 * (40 + 2.5 + 6 + 25 + 32) + 1);
    ASSERT_EQ(starts.size(), 6u);
    std::vector<std::uint64_t> framesPlayed;
    // The distance between two starts is the number of frames the earlier clip took: 2.5 s give
    // 150 frames, and the 40 s clip, played last, gives 2400. A clip that ran one frame long would
    // show as 151.
    for (std::size_t i = 1; i < starts.size(); ++i) {
        framesPlayed.push_back(starts[i].frame - starts[i - 1].frame);
    }
    EXPECT_EQ(framesPlayed, (std::vector<std::uint64_t>{150, 360, 1500, 1920, 2400}));
    EXPECT_EQ(starts.front().frame, 2u);
}

TEST_F(RadioFixture, NextAndPreviousWrapAtBothEnds) {
    mute.click(); // B, index 1
    struct Press {
        Button* button;
        const char* clip;
        int index;
    };
    const Press presses[] = {
        {&previous, "A", 0}, {&previous, "C", 2}, {&next, "A", 0},
        {&next, "B", 1},     {&next, "C", 2},     {&next, "A", 0},
    };
    for (const auto& p : presses) {
        // Moves the clip off its beginning, so that a time of 0 after the click proves a fresh
        // start.
        e.step();
        ASSERT_TRUE(p.button->click());
        EXPECT_EQ(playing(source), p.clip);
        EXPECT_EQ(source.time(), 0);
        EXPECT_EQ(radio.currentClipIndex(), p.index);
    }
}

TEST(SoundtrackManager, SingleClipRestartsAfterEachEndAndOnNextAndPrevious) {
    Started r;
    // The list is replaced after set-up. Index 0 still fits, and moving on from it in a list of
    // one leads back to 0.
    r.radio.audioClips = {r.A};
    r.mute.click();
    EXPECT_EQ(playing(r.source), "A");
    EXPECT_EQ(listen(r.e, r.source, 9), (std::vector<Start>{{"A", 2}, {"A", 6}, {"A", 10}}));
    for (Button* b : {&r.next, &r.previous}) {
        // With one clip neither the name nor the index can change, so the time falling back to 0
        // is the sign that the click did something.
        r.e.step();
        b->click();
        EXPECT_EQ(r.source.time(), 0);
        EXPECT_EQ(r.radio.currentClipIndex(), 0);
    }
}

TEST_F(RadioFixture, MutePausesAndUnMuteStartsTheNextClipFromItsBeginning) {
    mute.click(); // B
    // Takes B to 0.5 s. The pause keeps that position, and as it differs from 0 the un-mute below
    // can be seen to start afresh.
    e.run(2);
    mute.click();
    EXPECT_TRUE(radio.isMuted());
    EXPECT_TRUE(source.mute);
    EXPECT_TRUE(source.isPaused());
    EXPECT_EQ(muteImage.colour, SoundtrackManager::mutedColor);
    EXPECT_TRUE(widgetsHidden());
    EXPECT_FALSE(next.click());                 // hidden widgets take no clicks
    EXPECT_TRUE(listen(e, source, 12).empty()); // nothing starts while muted
    EXPECT_EQ(source.time(), 0.5);

    mute.click();
    EXPECT_FALSE(source.mute);
    EXPECT_EQ(playing(source), "C");
    EXPECT_EQ(source.time(), 0); // B is not resumed
    EXPECT_TRUE(widgetsShown());
}

TEST_F(RadioFixture, SliderSetsTheVolumeOnlyWhileUnMuted) {
    slider.setValue(0.2f); // muted: ignored, and not remembered
    EXPECT_EQ(source.volume(), 0.5f);
    mute.click();
    // The un-mute does not catch up with the slider: the volume stays at its starting 0.5 until
    // the slider moves again.
    EXPECT_EQ(source.volume(), 0.5f);
    slider.setValue(0.8f);
    EXPECT_EQ(source.volume(), 0.8f);
    mute.click();
    slider.setValue(0.1f);
    EXPECT_EQ(source.volume(), 0.8f);
}

TEST(SoundtrackManager, EmptyListAndEmptyEntriesPlayNothingWithoutLogging) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> clips;
        std::vector<std::string> heard; // over 16 frames after the first un-mute
    };
    const Case cases[] = {
        {"empty list", [](Rig& r) { r.radio.audioClips.clear(); }, {}},
        // index 1 is empty: passed over on the next frame
        {"empty entry",
         [](Rig& r) {
             // The un-mute lands on the empty entry, then C, A, C and A begin in frames 2, 6, 11
             // and 15. The gap of five between A and C includes the frame spent on passing the
             // empty entry again.
             r.radio.audioClips = {r.A, nullptr, r.C};
         },
         {"C", "A", "C", "A"}},
        {"only empty entries",
         [](Rig& r) {
             r.radio.audioClips = {nullptr, nullptr};
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.clips(r);
        r.e.step();
        r.mute.click();
        EXPECT_EQ(clipNames(listen(r.e, r.source, 16)), c.heard);
        EXPECT_FALSE(r.radio.isMuted());
        EXPECT_TRUE(r.log.entries().empty());
    }
}

TEST(SoundtrackManager, MuteButtonFaultsSkipOnlyTheTint) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> arrange;
        const char* error;
    };
    const Case cases[] = {
        {"no mute button", [](Rig& r) { r.radio.muteButton = nullptr; },
         "SoundtrackManager on 'speaker': required reference 'muteButton' is not set; the "
         "operation is skipped"},
        {"mute button without image",
         [](Rig& r) { r.radio.muteButton = r.e.createObject("bare").addComponent<Button>(); },
         "SoundtrackManager on 'speaker': the object of 'muteButton' carries no Image; the mute "
         "button is not tinted"},
        {"mute button destroyed", [](Rig& r) { r.mute.gameObject().destroy(); },
         "SoundtrackManager on 'speaker': required reference 'muteButton' is not set; the "
         "operation is skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.arrange(r);
        r.e.step();
        ASSERT_EQ(r.log.messages(engine::LogLevel::Error), (std::vector<std::string>{c.error}));
        EXPECT_EQ(r.log.entries().front().frame, 1u);
        EXPECT_TRUE(r.widgetsHidden());
        EXPECT_EQ(r.source.volume(), 0.5f);
        // Holds just for the button without an image: the reference to a destroyed button reads as
        // empty by now, as the unset one does.
        if (r.radio.muteButton) {
            r.radio.muteButton->click(); // the toggle works; the tint stays skipped, quietly
            EXPECT_EQ(playing(r.source), "B");
            EXPECT_TRUE(r.widgetsShown());
            r.radio.muteButton->click();
            EXPECT_TRUE(r.source.isPaused());
        }
        // The radio is muted here in all three cases: two had no click, and the third was clicked
        // twice, so silence is expected.
        EXPECT_TRUE(listen(r.e, r.source, 8).empty());
        EXPECT_EQ(r.log.entries().size(), 1u);
    }
}

TEST(SoundtrackManager, WorksWithTheMuteButtonAloneAndAddsASourceWhenNoneIsThere) {
    Engine e{music_testing::quarterSecondFrames()};
    testing_support::LogCapture log{e.log()};
    auto& mute = e.createObject("mute").addComponent<Button>();
    auto& image = mute.gameObject().addComponent<engine::Image>();
    auto& radio = e.createObject("radio").addComponent<SoundtrackManager>();
    radio.audioClips = {e.assets().addClip("A", 1.0), e.assets().addClip("B", 1.0)};
    radio.muteButton = mute;
    e.step();
    ASSERT_TRUE(radio.audioSource());
    // No slider is connected, so 0.5 is the radio's own starting volume and is not taken from a
    // widget.
    EXPECT_EQ(radio.audioSource()->volume(), 0.5f);
    mute.click();
    EXPECT_EQ(playing(*radio.audioSource()), "B");
    EXPECT_EQ(image.colour, SoundtrackManager::unmutedColor);
    EXPECT_TRUE(log.entries().empty());
}

TEST(SoundtrackManager, WidgetsThatOutliveTheRadioDoNothing) {
    Started r;
    r.speaker.destroy();
    // This frame lets the destruction take effect. From here on the test keeps to the widgets and
    // the log, because r.source and r.radio belonged to the destroyed object.
    r.e.step();
    // The button itself still accepts the click; that nothing answers it shows in the image, which
    // keeps the muted colour.
    EXPECT_TRUE(r.mute.click());
    r.slider.setValue(0.9f);
    EXPECT_EQ(r.muteImage.colour, SoundtrackManager::mutedColor);
    EXPECT_TRUE(r.log.entries().empty());
}
