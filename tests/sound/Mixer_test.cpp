#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/TempFolder.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/sound/SoftLimiter.hpp"
#include "support/WavFile.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Samples = std::vector<std::int16_t>;
constexpr int kRate = 8000;
constexpr double kFrame = 0.02; // 160 samples a frame
constexpr std::size_t kRampFrames = std::size_t(sound::Mixer::kRampSeconds * kRate);

engine::EngineConfig twentyMillisecondFrames() {
    engine::EngineConfig config;
    config.realStep = kFrame;
    return config;
}

Samples tone(double hertz, double amplitude, double seconds) {
    Samples s(std::size_t(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] =
            std::int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hertz * i / kRate)));
    }
    return s;
}

Samples constant(std::int16_t value, double seconds) {
    return Samples(std::size_t(seconds * kRate), value);
}

int largestStep(const Samples& s, std::size_t from = 0) {
    int step = 0;
    for (std::size_t i = from + 1; i < s.size(); ++i) {
        step = std::max(step, std::abs(s[i] - s[i - 1]));
    }
    return step;
}

// What the mix makes of a clip at `at` (in frames of the clip, within it), at full gain: the
// clip linearly between its two samples there; past the last one, a loop goes on to the first.
double between(const Samples& clip, double at) {
    const auto first = std::size_t(at);
    const double a = clip[first];
    const double b = clip[(first + 1) % clip.size()];
    return (a + (b - a) * (at - double(first))) * 32767.0 / 32768.0;
}

int peak(const Samples& s) {
    int top = 0;
    for (const auto v : s) {
        top = std::max(top, std::abs(int(v)));
    }
    return top;
}

// An engine heard through a mixer into memory (the left side; mono clips are on both), with
// clips written as WAV files of known samples.
class MixerTest : public testing::Test {
protected:
    MixerTest() { engine_.audio().setOutput(mixer_); }

    std::shared_ptr<engine::AudioClip> clip(const std::string& name, const Samples& samples,
                                            const std::string& group = {}, int rate = kRate) {
        const auto file = dir_ / (name + ".wav");
        testing_support::writeWav(file, rate, 1, samples);
        auto c = engine_.assets().addClip(name, double(samples.size()) / rate, file);
        c->group = group;
        return c;
    }
    engine::AudioSource& source(const std::shared_ptr<engine::AudioClip>& c, bool loop = true) {
        auto& s = engine_.createObject(c->name).addComponent<engine::AudioSource>();
        s.clip = c;
        s.loop = loop;
        return s;
    }
    // What a mixer pulled by a device plays of the sources playing now, in blocks of `blocks`
    // frames each, with no game frame between them.
    static Samples pulledInBlocks(const engine::Engine& engine,
                                  std::initializer_list<std::size_t> blocks) {
        sound::Mixer pulled(kRate, [](const std::string& warning) { ADD_FAILURE() << warning; });
        pulled.play(engine.audio().playingSources(), kFrame);
        Samples heard;
        for (const std::size_t frames : blocks) {
            std::vector<std::int16_t> block(2 * frames);
            pulled.render(block);
            for (std::size_t i = 0; i < block.size(); i += 2) {
                heard.push_back(block[i]);
            }
        }
        return heard;
    }
    Samples heardDuring(int frames) {
        const std::size_t from = heard_.size();
        engine_.run(frames);
        return Samples(heard_.begin() + std::ptrdiff_t(from), heard_.end());
    }

    // A folder of its own: the tests run at once, and every web process has the same pid.
    engine::TempFolder folder_{"carcrash-mixer"};
    const std::filesystem::path& dir_ = folder_.path();
    engine::Engine engine_{twentyMillisecondFrames()};
    Samples heard_;
    std::shared_ptr<sound::Mixer> mixer_ = std::make_shared<sound::Mixer>(
        kRate,
        [this](std::span<const std::int16_t> block) {
            for (std::size_t i = 0; i < block.size(); i += 2) {
                heard_.push_back(block[i]);
            }
        },
        [](const std::string& warning) { ADD_FAILURE() << warning; });
};

TEST(SoftLimiter, PassesWhatIsUnderTheKneeAndBendsTheRestSmoothlyUnderTheCeiling) {
    using sound::SoftLimiter;
    for (const float x : {0.0f, 0.1f, -0.3f, SoftLimiter::kKnee, -SoftLimiter::kKnee}) {
        EXPECT_EQ(SoftLimiter::apply(x), x);
    }
    float last = SoftLimiter::kKnee;
    for (float x = SoftLimiter::kKnee + 0.01f; x < 40; x *= 1.1f) {
        const float y = SoftLimiter::apply(x);
        EXPECT_GE(y, last) << x; // rising, never past the ceiling
        EXPECT_LE(y, SoftLimiter::kCeiling) << x;
        EXPECT_EQ(SoftLimiter::apply(-x), -y);
        last = y;
    }
    // The slope just above the knee is the slope under it.
    const float h = 1e-3f;
    EXPECT_NEAR((SoftLimiter::apply(SoftLimiter::kKnee + h) - SoftLimiter::kKnee) / h, 1, 0.01);
    EXPECT_LT(SoftLimiter::kCeiling, std::pow(10.0f, -0.5f / 20)); // under -0.5 dBFS
}

TEST_F(MixerTest, AQuietSourceIsHeardAtItsVolumeTimesItsGroupAndMasterGains) {
    const Samples clipSamples = tone(250, 0.5, 1);
    engine_.assets().mix().master = 0.9f;
    engine_.assets().mix().groups["music"] = 0.8f;
    auto& s = source(clip("tune", clipSamples, "music"), false);
    s.setVolume(0.5f);
    s.play();
    const Samples heard = heardDuring(25); // half a second
    const double gain = 0.5 * 0.8 * 0.9;
    int worst = 0;
    for (std::size_t i = kRampFrames; i < heard.size(); ++i) {
        worst = std::max(worst, int(std::abs(heard[i] - clipSamples[i] * gain) + 0.5));
    }
    EXPECT_LE(worst, 1);
    EXPECT_NEAR(peak(heard), 0.5 * gain * 32767, 2);
}

// The player's volumes weigh the content's mix: the master all of it, "music" its group and
// "effects" every other one, mute silences it; a change glides, never a step.
TEST_F(MixerTest, TheListenersVolumesWeighTheMixAndGlide) {
    const Samples tune = tone(250, 0.25, 4);
    auto& music = source(clip("tune", tune, "music"));
    auto& engine = source(clip("drone", tone(250, 0.25, 4), "engines"));
    music.play();
    const auto level = [&](const engine::ListenerVolume& v) {
        mixer_->setListenerVolume(v);
        heardDuring(2); // the glide
        return peak(heardDuring(10));
    };
    const int both = level({});
    EXPECT_NEAR(level({0.5f, 1, 1, false}), both / 2, 2);
    EXPECT_NEAR(level({1, 0.25f, 1, false}), both / 4, 2);
    EXPECT_NEAR(level({1, 1, 0, false}), both, 2); // no effect plays yet
    engine.play();
    EXPECT_NEAR(level({1, 0, 1, false}), both, 2); // the engine alone, as loud as the tune
    EXPECT_EQ(level({1, 1, 1, true}), 0);
    mixer_->setListenerVolume({});
    const Samples back = heardDuring(5);
    EXPECT_LE(largestStep(back), largestStep(tune) * 2 + 2);
}

TEST_F(MixerTest, NoSampleReachesFullScaleHoweverManySourcesPlay) {
    // Ten sources of a full-scale square wave: a plain sum would be ten times full scale.
    Samples square(kRate / 2);
    for (std::size_t i = 0; i < square.size(); ++i) {
        square[i] = (i / 20) % 2 == 0 ? 32767 : -32767;
    }
    const auto c = clip("square", square);
    for (int i = 0; i < 10; ++i) {
        source(c).play();
    }
    const Samples heard = heardDuring(50);
    EXPECT_LT(peak(heard), int(std::pow(10.0, -0.5 / 20) * 32768));
    EXPECT_GT(peak(heard), int(0.9 * 32768)); // loud still, just under the ceiling
}

TEST_F(MixerTest, StartingAndStoppingGlideOverAFewMilliseconds) {
    const std::int16_t level = 16000;
    auto& s = source(clip("hum", constant(level, 0.5)));
    s.play();
    const Samples start = heardDuring(5);
    // Up from silence in kRampSeconds, by even steps, then steady.
    EXPECT_LT(start.front(), level / 10);
    EXPECT_LE(largestStep(start), level / int(kRampFrames) + 1);
    EXPECT_EQ(start[kRampFrames + 1], level);
    s.stop();
    const Samples end = heardDuring(5);
    EXPECT_LE(largestStep(end), level / int(kRampFrames) + 1);
    EXPECT_EQ(end[kRampFrames + 1], 0);
    EXPECT_EQ(peak(Samples(end.begin() + kRampFrames + 1, end.end())), 0);
}

TEST_F(MixerTest, AClipThatDucksLowersItsGroupsWhileItIsHeard) {
    const std::int16_t level = 8000;
    auto engines = clip("engine", constant(level, 0.5), "engines");
    source(engines).play();
    auto bang = clip("bang", constant(0, 0.3), "effects"); // silent itself: only its duck is heard
    bang->ducks["engines"] = 0.25f;
    auto& bangSource = source(bang, false);
    heardDuring(5);
    bangSource.play();
    const Samples ducked = heardDuring(15);   // 0.3 s: the bang's length
    EXPECT_EQ(ducked[kRate / 20], level / 4); // 50 ms in
    EXPECT_EQ(ducked.back(), level / 4);
    const Samples after = heardDuring(40);
    EXPECT_LT(after[kRate / 20], level);    // letting go slowly...
    EXPECT_EQ(after[kRate * 3 / 4], level); // ...and done within three quarters of a second
}

TEST_F(MixerTest, PitchIsHeardAsTheClipResampled) {
    auto& s = source(clip("tone", tone(400, 0.4, 1)));
    s.setPitch(1.5f);
    s.play();
    const Samples heard = heardDuring(25);
    int crossings = 0;
    for (std::size_t i = kRampFrames + 1; i < heard.size(); ++i) {
        crossings += (heard[i - 1] < 0) != (heard[i] < 0);
    }
    const double seconds = double(heard.size() - kRampFrames) / kRate;
    EXPECT_NEAR(crossings / 2.0 / seconds, 600, 6);
}

// A voice is its clip resampled linearly to the mix's rate at its pitch, sample for sample, and
// a looping one goes on from the clip's last frame to its first: nothing repeated, nothing
// skipped, and no step at the seam that the clip itself does not make. The clip is one period
// of a tone, 100 frames long, which no block size divides.
TEST_F(MixerTest, AVoiceIsItsClipResampledAndLoopsWithoutASeam) {
    struct Case {
        int clipRate;
        float pitch;
        const char* what;
    };
    const Case cases[] = {
        {kRate, 1.0f, "at the mix's rate"},
        {kRate / 2, 1.0f, "at half the rate: every other frame between two"},
        {kRate, 1.5f, "faster"},
        {kRate * 2, 0.75f, "at twice the rate, slower"},
        {11025, 1.0f, "at a rate the mix's is no multiple of"},
        {kRate, 0.3f, "far slower"},
    };
    constexpr std::size_t kLength = 100;
    Samples period(kLength);
    for (std::size_t i = 0; i < kLength; ++i) {
        period[i] =
            std::int16_t(std::lround(0.4 * 32767 * std::sin(2 * M_PI * double(i) / kLength)));
    }
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& s = source(clip("period" + std::to_string(n++), period, {}, c.clipRate));
        s.setPitch(c.pitch);
        s.play();
        const Samples heard = pulledInBlocks(engine_, {37, 1000, 5, 511, 1024, 1, 700});
        s.stop();
        const double step = double(c.clipRate) / kRate * c.pitch;
        int worst = 0;
        std::size_t loops = 0;
        for (std::size_t i = kRampFrames + 1; i < heard.size(); ++i) {
            const double expected = between(period, std::fmod(double(i) * step, double(kLength)));
            worst = std::max(worst, int(std::lround(std::abs(heard[i] - expected))));
            loops = std::size_t(double(i) * step) / kLength;
        }
        EXPECT_LE(worst, 1);
        EXPECT_GE(loops, 5u); // the seam passed many times
    }
}

// With a sink, each frame's block is the whole frames of real time the sources advance by;
// the fraction left over is carried to the next block, so frames of 1/60 s at 8000 Hz make
// blocks of 133 and 134 frames that add up to the second. A source started on a later frame is
// heard from that frame's moment to the fraction of a sample, and its tone runs through the
// blocks without a sample repeated or lost.
TEST_F(MixerTest, TheFractionOfAFrameIsCarriedFromBlockToBlock) {
    engine_.time().setRealStep(1.0 / 60);
    const Samples clipSamples = tone(100, 0.3, 2);
    auto& s = source(clip("tone", clipSamples), false);
    Samples heard;
    for (int frame = 0; frame < 120; ++frame) {
        if (frame == 7) {
            s.play();
        }
        const Samples block = heardDuring(1);
        EXPECT_TRUE(block.size() == 133 || block.size() == 134) << block.size();
        if (frame == 59) {
            EXPECT_EQ(heard.size() + block.size(), std::size_t(kRate));
        }
        heard.insert(heard.end(), block.begin(), block.end());
    }
    EXPECT_EQ(heard.size(), std::size_t(2 * kRate));
    // Heard from the start of frame 7, 7/60 s in: 933 1/3 frames of the mix; after the start's
    // glide, the clip's own samples.
    const double started = 7.0 * kRate / 60;
    int worst = 0;
    for (std::size_t i = std::size_t(started) + kRampFrames + 1; i < heard.size(); ++i) {
        const double expected = between(clipSamples, double(i) - started);
        worst = std::max(worst, int(std::lround(std::abs(heard[i] - expected))));
    }
    EXPECT_LE(worst, 1);
    EXPECT_EQ(peak(Samples(heard.begin(), heard.begin() + std::ptrdiff_t(started))), 0);
}

TEST_F(MixerTest, SuspendedNothingIsHeardAndTheVoicesHoldTheirPlaces) {
    auto& s = source(clip("hum", constant(12000, 0.5)));
    s.play();
    heardDuring(5);
    mixer_->suspend(true);
    const Samples suspended = heardDuring(10);
    EXPECT_EQ(suspended.size(), std::size_t(10 * kFrame * kRate)); // blocks still come
    EXPECT_LE(largestStep(suspended), 12000 / int(kRampFrames) + 1);
    EXPECT_EQ(peak(Samples(suspended.begin() + kRampFrames + 1, suspended.end())), 0);
    mixer_->suspend(false);
    const Samples resumed = heardDuring(5);
    EXPECT_EQ(resumed.back(), 12000);
    EXPECT_LE(largestStep(resumed), 12000 / int(kRampFrames) + 1);
}

TEST_F(MixerTest, PulledBlocksOfAnySizeFollowOnWithoutASeam) {
    // The device asks for blocks of its own sizes between the frames; the tone goes on from
    // block to block as if it were one.
    engine_.audio().setOutput(nullptr);
    sound::Mixer pulled(kRate, [](const std::string& warning) { ADD_FAILURE() << warning; });
    const Samples clipSamples = tone(300, 0.3, 0.5);
    auto& s = source(clip("tone", clipSamples));
    s.play();
    const auto playing = engine_.audio().playingSources();
    pulled.play(playing, kFrame);
    Samples heard;
    for (const std::size_t frames : {37u, 1000u, 5u, 511u, 1024u, 1u, 700u}) {
        std::vector<std::int16_t> block(2 * frames);
        pulled.render(block);
        for (std::size_t i = 0; i < block.size(); i += 2) {
            heard.push_back(block[i]);
        }
        // The game's frame as long as the block: the source is where its voice is.
        engine_.time().setRealStep(double(frames) / kRate);
        engine_.step();
        pulled.play(playing, double(frames) / kRate);
    }
    EXPECT_LE(largestStep(heard, kRampFrames), largestStep(clipSamples) + 1);
    EXPECT_EQ(pulled.starvedBlocks(), 0u);
}

} // namespace
