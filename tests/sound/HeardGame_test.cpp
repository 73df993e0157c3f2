#include "app/console/CommandInterpreter.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/audiofile/AudioFile.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/sound/SoftLimiter.hpp"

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
        options.contentDir = content();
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
        run("click Canvas/Play");
        run("wait-scene Sehir");
    }

    static std::filesystem::path content() {
        const char* dir = std::getenv("CARCRASH_CONTENT");
        return dir != nullptr ? dir : "content";
    }
    static Samples clipFile(const std::string& name) {
        auto decoded = audiofile::decode(content() / "audio" / (name + ".ogg"));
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
    Samples heard_;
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

} // namespace
