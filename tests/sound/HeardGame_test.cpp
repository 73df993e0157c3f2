#include "app/console/CommandInterpreter.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/audiofile/AudioFile.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/sound/SoftLimiter.hpp"
#include "support/BundledContent.hpp"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using Samples = std::vector<std::int16_t>;

// The bundled game, heard through the mixer into memory. The capture runs at the clips' own
// rate and each frame lasts a whole number of its samples, so what is heard of a clip alone is
// the file's samples times the source's gain, through the limiter.
class HeardGame : public testing::Test {
protected:
    static constexpr int kRate = 22050;

    HeardGame() {
        app::SessionOptions options;
        options.contentDir = testing_support::bundledContent();
        options.fps = 50;
        options.sound = std::make_shared<sound::Mixer>(
            kRate,
            [this](std::span<const std::int16_t> block) {
                for (std::size_t i = 0; i < block.size(); i += 2) {
                    heard_.push_back(block[i]); // the left side; mono clips are on both
                }
            },
            [](const std::string& warning) { ADD_FAILURE() << warning; });
        std::vector<scenedata::Diagnostic> errors;
        session_ = app::GameSession::start(options, errors);
        EXPECT_TRUE(errors.empty());
        interpreter_ = std::make_unique<app::CommandInterpreter>(*session_, printer_);
        startUp_ = heard_;
        const Samples more = heardDuring("wait 10f");
        startUp_.insert(startUp_.end(), more.begin(), more.end());
        run("click Canvas/Play");
        run("wait-scene Sehir");
    }

    Samples clipFile(const std::string& name) {
        auto decoded = audiofile::decode(session_->engine().assets().clip(name)->file);
        EXPECT_TRUE(decoded.value) << decoded.error;
        EXPECT_EQ(decoded.value->format.sampleRate, kRate);
        return decoded.value->data;
    }

    void run(const std::string& line) {
        const auto result = interpreter_->execute(line);
        ASSERT_EQ(result.status, app::CommandResult::Status::Ok) << line << ": " << result.message;
    }
    // What was heard while the command ran.
    Samples heardDuring(const std::string& line) {
        const std::size_t from = heard_.size();
        run(line);
        return Samples(heard_.begin() + std::ptrdiff_t(from), heard_.end());
    }

    engine::AudioSource& source(std::string_view path) {
        engine::GameObject* object = session_->engine().scenes().activeScene().find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->getComponent<engine::AudioSource>();
    }
    // Mutes every source that plays now (the cars' engines), and `more`; a frame later (the
    // mute glides over a few milliseconds) only `keep` is heard.
    void muteAllBut(std::initializer_list<std::string_view> keep,
                    std::initializer_list<std::string_view> more = {}) {
        for (const auto& playing : session_->engine().audio().playingSources()) {
            playing->mute = true;
        }
        for (const auto path : more) {
            source(path).mute = true;
        }
        for (const auto path : keep) {
            source(path).mute = false;
        }
        run("wait 1f");
    }

    std::ostringstream out_;
    app::LogPrinter printer_{out_, app::LogFormat::Text};
    std::unique_ptr<app::GameSession> session_;
    std::unique_ptr<app::CommandInterpreter> interpreter_;
    // What a run of `level` is heard as: before driving, driving until the first explosion,
    // and the three seconds from the frame of the crash on. In the city the radio plays too.
    struct HeardRun {
        Samples idle, driving, crashing;
    };
    HeardRun playLevel(const std::string& level);

    Samples heard_;
    Samples startUp_; // the first quarter of a second of the game
};

bool silent(const Samples& s) {
    return std::all_of(s.begin(), s.end(), [](std::int16_t v) { return v == 0; });
}

// The samples a start, a stop or a change of gain glides over.
constexpr std::size_t kGlide = std::size_t(sound::Mixer::kRampSeconds * 22050) + 1;

// How far `heard`, past its first `skip` samples, is from `gain` times the clip's samples from
// `offset` on, through the limiter, in sample steps.
int worstDifference(const Samples& heard, const Samples& clip, std::size_t offset, double gain,
                    std::size_t skip = kGlide) {
    int worst = 0;
    for (std::size_t i = skip; i < heard.size(); ++i) {
        const double sample = offset + i < clip.size() ? clip[offset + i] / 32768.0 * gain : 0.0;
        const double expected = sound::SoftLimiter::apply(float(sample)) * 32767.0;
        worst = std::max(worst, int(std::abs(heard[i] - expected) + 0.5));
    }
    return worst;
}

// The gain the bundled mix gives a clip of `group`.
double mixGain(engine::Engine& engine, std::string_view group) {
    const engine::AudioMix& mix = engine.assets().mix();
    return mix.master * mix.groupGain(group);
}

Samples after(const Samples& s, std::size_t skip) {
    return Samples(s.begin() + std::ptrdiff_t(std::min(skip, s.size())), s.end());
}

TEST_F(HeardGame, TheRadioIsSilentWhileMutedAndPlaysItsSecondTrackAtTheSliderVolume) {
    muteAllBut({});
    EXPECT_TRUE(silent(heardDuring("wait 30f")));

    // The mute button starts the second track of the list at the slider's 0.5; moving the
    // slider to 1 doubles it, after a glide. The music is heard at its group's gain.
    const Samples rock = clipFile("RadioRock");
    const double music = mixGain(session_->engine(), "music");
    run("click Canvas/Mute");
    const Samples atHalf = heardDuring("wait 30f");
    run("slide Canvas/Volume 1");
    const Samples atFull = heardDuring("wait 30f");
    ASSERT_GT(atHalf.size(), std::size_t(kRate / 3));
    EXPECT_LE(worstDifference(atHalf, rock, 0, 0.5 * music), 1);
    EXPECT_LE(worstDifference(atFull, rock, atHalf.size(), music), 1);
    EXPECT_GT(*std::max_element(atFull.begin(), atFull.end()),
              8000); // loud, not a near-silence that matches

    // Muted again: paused, and silent once it has faded.
    run("click Canvas/Mute");
    const Samples muted = heardDuring("wait 30f");
    EXPECT_FALSE(silent(muted)); // the fade
    EXPECT_TRUE(silent(after(muted, kGlide)));
}

TEST_F(HeardGame, TheExplosionIsHeardFromItsStartInTheFrameOfTheCrash) {
    muteAllBut({},
               {"Sedan/BurningSound", "OncomingCar/BurningSound", "OncomingCar/ExplosionSound"});
    const Samples bang = clipFile("Patlama");
    run("drive 1 0");
    Samples quiet;
    Samples crash; // from the frame of the crash on
    for (int frame = 0; frame < 600 && crash.empty(); ++frame) {
        const Samples heard = heardDuring("wait 1f");
        auto& into = source("Sedan/ExplosionSound").isPlaying() ? crash : quiet;
        into.insert(into.end(), heard.begin(), heard.end());
    }
    ASSERT_FALSE(crash.empty());
    EXPECT_TRUE(silent(quiet));
    const Samples then = heardDuring("wait 20f");
    crash.insert(crash.end(), then.begin(), then.end());
    EXPECT_LE(worstDifference(crash, bang, 0, mixGain(session_->engine(), "effects")), 1);
    EXPECT_GT(*std::max_element(crash.begin(), crash.end()), 8000);
}

TEST_F(HeardGame, ACarDestroyedOrSwitchedOffFadesOutInThatFrame) {
    const std::pair<const char*, void (*)(engine::Engine&, engine::GameObject&)> cases[] = {
        {"destroyed", [](engine::Engine& e, engine::GameObject& car) { e.destroy(car); }},
        {"switched off", [](engine::Engine&, engine::GameObject& car) { car.setActive(false); }},
    };
    for (const auto& [what, end] : cases) {
        SCOPED_TRACE(what);
        run("restart");
        run("click Canvas/Play");
        run("wait-scene Sehir");
        muteAllBut({"Sedan/EngineSound"});
        EXPECT_FALSE(silent(heardDuring("wait 10f")));
        end(session_->engine(), *session_->engine().scenes().activeScene().find("Sedan"));
        EXPECT_TRUE(silent(after(heardDuring("wait 10f"), kGlide)));
    }
}

// Shows the loaded interstitial and steps until it covers the game.
void showAd(app::GameSession& session) {
    auto& sdk = *session.engine().findService<ads::AdsSdk>();
    ASSERT_TRUE(sdk.isLoaded("Interstitial_Android"));
    sdk.show("Interstitial_Android", nullptr);
    for (int frame = 0; frame < 100 && !sdk.isShowing(); ++frame) {
        session.step(0.02);
    }
    ASSERT_TRUE(sdk.isShowing());
}

TEST_F(HeardGame, UnderAnAdTheGameIsSilentAndWhereItIsHeldItStandsStill) {
    auto& sdk = *session_->engine().findService<ads::AdsSdk>();
    run("click Canvas/Mute"); // the radio on, over the engines
    run("wait 2");            // the ad is loaded
    ASSERT_FALSE(silent(heardDuring("wait 10f")));

    // Headless commands step on under the ad, silent.
    showAd(*session_);
    const auto frame = session_->engine().time().frameCount();
    const Samples underAd = heardDuring("wait 30f");
    EXPECT_EQ(session_->engine().time().frameCount(), frame + 30);
    EXPECT_TRUE(silent(after(underAd, kGlide)));
    sdk.skip();
    run("wait 2f");
    EXPECT_FALSE(sdk.isShowing());
    EXPECT_FALSE(silent(heardDuring("wait 10f")));

    // Held under ads, as in the window: the frames stop, the ads SDK's clock goes on and the
    // skipped ad closes; then the game moves on again.
    session_->setHeldUnderAds(true);
    sdk.load("Interstitial_Android", nullptr);
    run("wait 2");
    showAd(*session_);
    const auto heldAt = session_->engine().time().frameCount();
    EXPECT_TRUE(session_->held());
    for (int i = 0; i < 20; ++i) {
        session_->step(0.02);
    }
    EXPECT_EQ(session_->engine().time().frameCount(), heldAt);
    sdk.skip();
    session_->step(0.02);
    EXPECT_FALSE(sdk.isShowing());
    EXPECT_FALSE(session_->held());
    session_->step(0.02);
    EXPECT_EQ(session_->engine().time().frameCount(), heldAt + 1);
}

// Sound levels and pitch in the capture.
double rms(const Samples& s) {
    double sum = 0;
    for (const auto v : s) {
        sum += double(v) * v;
    }
    return s.empty() ? 0 : std::sqrt(sum / double(s.size())) / 32768.0;
}
double peakOf(const Samples& s) {
    int top = 0;
    for (const auto v : s) {
        top = std::max(top, std::abs(int(v)));
    }
    return top / 32768.0;
}
double dbfs(double linear) {
    return 20 * std::log10(std::max(linear, 1e-9));
}
int largestStep(const Samples& s) {
    int step = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        step = std::max(step, std::abs(s[i] - s[i - 1]));
    }
    return step;
}
// The fundamental frequency of a periodic stretch, in Hz, by autocorrelation: the shortest lag
// whose match comes within 10% of the best, between 30 and 400 Hz.
double fundamental(const Samples& s, int rate) {
    const std::size_t shortest = std::size_t(rate / 400), longest = std::size_t(rate / 30);
    if (s.size() < 3 * longest) {
        return 0;
    }
    const std::size_t n = s.size() - longest;
    std::vector<double> match(longest + 1, 0);
    for (std::size_t lag = shortest; lag <= longest; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (std::size_t i = 0; i < n; ++i) {
            xy += double(s[i]) * s[i + lag];
            xx += double(s[i]) * s[i];
            yy += double(s[i + lag]) * s[i + lag];
        }
        match[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
    }
    const double best = *std::max_element(match.begin(), match.end());
    for (std::size_t lag = shortest + 1; lag < longest; ++lag) {
        if (match[lag] >= 0.9 * best && match[lag] >= match[lag - 1] &&
            match[lag] >= match[lag + 1]) {
            return double(rate) / double(lag);
        }
    }
    return 0;
}

// A source playing `clip` now, or null.
engine::AudioSource* playing(engine::Engine& engine, std::string_view clip) {
    for (const auto& source : engine.audio().playingSources()) {
        if (source && source->playingClip() && source->playingClip()->name == clip) {
            return source.get();
        }
    }
    return nullptr;
}

HeardGame::HeardRun HeardGame::playLevel(const std::string& level) {
    run("restart");
    if (level != "Sehir") {
        run("click Canvas/NextLevel");
    }
    run("click Canvas/Play");
    run("wait-scene " + level);
    if (level == "Sehir") {
        run("click Canvas/Mute");
    }
    HeardRun heard;
    heard.idle = heardDuring("wait 1");
    run("drive 1 0");
    Samples frame;
    for (int i = 0; i < 50 * 30 && !playing(session_->engine(), "Patlama"); ++i) {
        heard.driving.insert(heard.driving.end(), frame.begin(), frame.end());
        frame = heardDuring("wait 1f");
    }
    EXPECT_TRUE(playing(session_->engine(), "Patlama")) << level << ": no crash";
    // The crash's frame, whose audio phase starts the bang, begins the crash.
    heard.crashing = frame;
    const Samples then = heardDuring("wait 3");
    heard.crashing.insert(heard.crashing.end(), then.begin(), then.end());
    return heard;
}

TEST_F(HeardGame, InEveryLevelIdleDrivingAndCrashingNoSampleReachesFullScale) {
    for (const std::string level : {"Sehir", "Otoyol"}) {
        const HeardRun heard = playLevel(level);
        for (const auto& [what, samples] : {std::pair{"idle", &heard.idle},
                                            {"driving", &heard.driving},
                                            {"crashing", &heard.crashing}}) {
            SCOPED_TRACE(level + " " + what);
            ASSERT_FALSE(samples->empty());
            EXPECT_LT(dbfs(peakOf(*samples)), -0.5);
            EXPECT_GT(rms(*samples), 0); // heard at all
        }
    }
}

TEST_F(HeardGame, TheCrashsExplosionIsAtLeastTenDecibelsOverTheBedForAThirdOfASecond) {
    for (const std::string level : {"Sehir", "Otoyol"}) {
        SCOPED_TRACE(level);
        const HeardRun heard = playLevel(level);
        ASSERT_GT(heard.driving.size(), std::size_t(kRate));
        const Samples bed(heard.driving.end() - kRate, heard.driving.end());
        const Samples bang(heard.crashing.begin(), heard.crashing.begin() + kRate * 3 / 10);
        EXPECT_GE(dbfs(rms(bang)) - dbfs(rms(bed)), 10);
    }
}

TEST_F(HeardGame, TheEnginesFundamentalRisesWithTheCarsSpeed) {
    muteAllBut({"Sedan/EngineSound"});
    auto& engineSound = source("Sedan/EngineSound");
    const double idle = fundamental(heardDuring("wait 10f"), kRate);
    const double idlePitch = engineSound.pitch();
    run("drive 1 0");
    run("wait 2");
    const double driving = fundamental(heardDuring("wait 10f"), kRate);
    const double drivingPitch = engineSound.pitch();
    EXPECT_GT(drivingPitch, idlePitch * 1.3);
    EXPECT_GT(driving, idle * 1.3);
    // The clip's 55 Hz, at the source's pitch.
    EXPECT_NEAR(idle, 55 * idlePitch, 55 * idlePitch * 0.05);
    EXPECT_NEAR(driving, 55 * drivingPitch, 55 * drivingPitch * 0.05);
}

TEST_F(HeardGame, ALoopsSeamStepsNoMoreThanTheInsideOfItsClip) {
    for (const std::string name : {"EngineLoop", "Yanma"}) {
        SCOPED_TRACE(name);
        const Samples clip = clipFile(name);
        EXPECT_LE(std::abs(clip.front() - clip.back()), largestStep(clip));
    }
    // The engine alone at rest, heard over its seam (it loops every three seconds).
    muteAllBut({"Sedan/EngineSound"});
    auto& engineSound = source("Sedan/EngineSound");
    const double gain = engineSound.volume() * mixGain(session_->engine(), "engines");
    const Samples heard = heardDuring("wait 4");
    EXPECT_LE(largestStep(heard), largestStep(clipFile("EngineLoop")) * gain + 2);
}

TEST_F(HeardGame, TheFirstMomentsAfterStartUpRiseSmoothly) {
    // The garage's intro from the start of the game: up from silence, with no step larger than
    // the clip's own.
    ASSERT_GE(startUp_.size(), std::size_t(kRate / 5));
    const Samples first(startUp_.begin(), startUp_.begin() + kRate / 5);
    EXPECT_LT(peakOf(Samples(first.begin(), first.begin() + 20)), 0.01);
    EXPECT_GT(peakOf(first), 0.05);
    const double gain = mixGain(session_->engine(), "music");
    EXPECT_LE(largestStep(first), largestStep(clipFile("GarageIntro")) * gain + 2);
}

} // namespace
