#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/TempFolder.hpp"
#include "platform/sound/Mixer.hpp"
#include "platform/sound/device/DeviceOutput.hpp"
#include "support/WavFile.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Sets an environment variable for as long as it lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SoundOutput, WithoutASoundDeviceWarnsOnceAndGivesNoOutput) {
    const ScopedVariable driver("SDL_AUDIODRIVER", "no-such-driver");
    std::vector<std::string> warnings;
    const auto output =
        sound::DeviceOutput::open(sound::DeviceOutput::Pace::Device,
                                  [&](const std::string& line) { warnings.push_back(line); });
    EXPECT_EQ(output, nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], testing::StartsWith("no sound device ("));
    EXPECT_THAT(warnings[0], testing::EndsWith("); the game goes on silent"));
}

// SDL's disk driver stands in for a sound card: it writes what it would play to a file, raw
// signed 16-bit stereo, in real time.
TEST(SoundOutput, TheDeviceHearsASourceAtItsVolumeAndTheClipsPitch) {
    const engine::TempFolder folder("carcrash-soundcard");
    const std::filesystem::path& dir = folder.path();
    const auto capture = dir / "heard.raw";
    // One second of a 441 Hz tone at 8000 frames per second, at half of full scale.
    std::vector<std::int16_t> tone(8000);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = std::int16_t(std::lround(16384 * std::sin(2 * M_PI * 441 * double(i) / 8000)));
    }
    testing_support::writeWav(dir / "tone.wav", 8000, 1, tone);

    int rate = 0;
    {
        const ScopedVariable driver("SDL_AUDIODRIVER", "disk");
        const ScopedVariable file("SDL_DISKAUDIOFILE", capture.string());
        auto output =
            sound::DeviceOutput::open(sound::DeviceOutput::Pace::Device, [](const std::string&) {});
        if (output == nullptr) {
            GTEST_SKIP() << "this SDL has no disk audio driver";
        }
        rate = output->sampleRate();
        engine::Engine engine;
        auto& source = engine.createObject("Speaker").addComponent<engine::AudioSource>();
        source.clip = engine.assets().addClip("tone", 1.0, dir / "tone.wav");
        source.setVolume(0.5f);
        engine.audio().setOutput(output);
        source.play();
        engine.run(15); // a quarter of a second
        engine.audio().setOutput(nullptr);
    } // the output lets the queue play out and closes the device

    std::ifstream in(capture, std::ios::binary);
    std::vector<std::int16_t> heard(std::filesystem::file_size(capture) / 2);
    in.read(reinterpret_cast<char*>(heard.data()), std::streamsize(heard.size() * 2));

    // The left side, from the first sound on: a tone at a quarter of full scale, of the clip's
    // pitch whatever the device's rate.
    std::vector<double> left;
    for (std::size_t i = 0; i < heard.size(); i += 2) {
        if (!left.empty() || heard[i] != 0) {
            left.push_back(heard[i] / 32768.0);
        }
    }
    ASSERT_GE(left.size(), std::size_t(rate / 5));
    left.resize(std::size_t(rate / 5));
    int crossings = 0;
    double peak = 0;
    for (std::size_t i = 1; i < left.size(); ++i) {
        crossings += (left[i - 1] < 0) != (left[i] < 0);
        peak = std::max(peak, std::abs(left[i]));
    }
    EXPECT_NEAR(crossings / 2.0 / 0.2, 441, 10);
    EXPECT_NEAR(peak, 0.25, 0.01);
}

} // namespace
