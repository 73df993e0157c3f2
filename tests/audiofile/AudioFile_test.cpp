#include "platform/audiofile/AudioFile.hpp"
#include "support/WavFile.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class AudioFile : public testing::Test {
protected:
    AudioFile()
        : dir_(std::filesystem::temp_directory_path() /
               ("carcrash-audiofile-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(dir_);
    }
    ~AudioFile() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path file(const std::string& name, const std::string& bytes) const {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::filesystem::path bundled(const std::string& name) {
        return std::filesystem::path(std::getenv("CARCRASH_CONTENT")) / "audio" / name;
    }
    static std::string bytesOf(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path dir_;
};

TEST_F(AudioFile, AWavFileGivesItsLayoutAndExactlyItsSamples) {
    const std::vector<std::int16_t> stereo = {100, -100, 32767, -32768, 0, 7};
    testing_support::writeWav(dir_ / "s.wav", 8000, 2, stereo);

    const auto format = audiofile::readFormat(dir_ / "s.wav");
    ASSERT_TRUE(format.value) << format.error;
    EXPECT_EQ(format.value->sampleRate, 8000);
    EXPECT_EQ(format.value->channels, 2);
    EXPECT_EQ(format.value->frames, 3u);
    const auto decoded = audiofile::decode(dir_ / "s.wav");
    ASSERT_TRUE(decoded.value) << decoded.error;
    EXPECT_EQ(decoded.value->data, stereo);
}

// The bundled clips are as long as the game has always taken them to be.
TEST_F(AudioFile, AnOggVorbisFileIsExactlyAsLongAsItsHeadersSayAndDecodesToThatLength) {
    const auto format = audiofile::readFormat(bundled("RadioRock.ogg"));
    ASSERT_TRUE(format.value) << format.error;
    EXPECT_EQ(format.value->channels, 1);
    EXPECT_EQ(format.value->seconds(), 25.0);
    const auto decoded = audiofile::decode(bundled("RadioRock.ogg"));
    ASSERT_TRUE(decoded.value) << decoded.error;
    EXPECT_EQ(decoded.value->format.frames, format.value->frames);
    EXPECT_EQ(decoded.value->data.size(), format.value->frames);
    EXPECT_EQ(audiofile::readFormat(bundled("Patlama.ogg")).value->seconds(), 2.5);
}

TEST_F(AudioFile, AFileThatIsNotAUsableClipSaysWhy) {
    testing_support::writeWav(dir_ / "w.wav", 8000, 1, {1, 2});
    const std::string wav = bytesOf(dir_ / "w.wav");
    std::string wav8 = wav;
    wav8[34] = 8; // bits per sample
    std::string threeChannels = wav;
    threeChannels[22] = 3;
    const std::string ogg = bytesOf(bundled("Patlama.ogg"));
    struct Case {
        const char* what;
        std::filesystem::path path;
        const char* error;
    };
    const Case cases[] = {
        {"missing", dir_ / "none.ogg", "it does not exist"},
        {"text", file("t.ogg", "just some text"), "it is neither an Ogg Vorbis nor a WAV file"},
        {"8-bit WAV", file("8.wav", wav8), "it is a WAV file that is not 16-bit PCM"},
        {"three channels", file("3.wav", threeChannels),
         "it has 3 channels; a clip is mono or stereo"},
        {"cut-short WAV", file("cut.wav", wav.substr(0, 46)),
         "it is cut short (a chunk runs past the end of the file)"},
        {"WAV without samples", file("empty.wav", wav.substr(0, 36)),
         "it is a WAV file without samples"},
        {"cut-short Ogg", file("cut.ogg", ogg.substr(0, 200)),
         "it is not a readable Ogg Vorbis file (cut short or damaged)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto format = audiofile::readFormat(c.path);
        EXPECT_FALSE(format.value);
        EXPECT_EQ(format.error, c.error);
        const auto decoded = audiofile::decode(c.path);
        EXPECT_FALSE(decoded.value);
        EXPECT_EQ(decoded.error, c.error);
    }
}

} // namespace
