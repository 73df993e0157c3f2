/*
 * Checks how clips are read: readFormat() gives a file's layout, decode() its samples, and each
 * returns either a value or a sentence saying why not. Good files come first, then damaged ones,
 * then files past the limits, and last things that are not regular files. Bad files are made by
 * altering a few bytes of good ones, so each case differs from a usable clip in one respect. Most
 * cases go through both functions, which must refuse with the same words.
 */
#include "platform/audiofile/AudioFile.hpp"
#include "platform/engine/TempFolder.hpp"
#include "support/OggPages.hpp"
#include "support/WavFile.hpp"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// GoogleTest builds a new fixture for each test, so every test has its own temporary folder and
// files from one cannot reach another.
class AudioFile : public testing::Test {
protected:
    AudioFile() = default;

    // The temporary stream closes at the end of its statement, so the file is complete before its
    // path is returned. A second call with the same name replaces the contents.
    std::filesystem::path file(const std::string& name, const std::string& bytes) const {
        const auto path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // CARCRASH_CONTENT must be set when the tests run: getenv gives null otherwise, and no path
    // can be built from that.
    static std::filesystem::path bundled(const std::string& name) {
        return std::filesystem::path(std::getenv("CARCRASH_CONTENT")) / "audio" / name;
    }
    static std::string bytesOf(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // A bundled clip's headers, then packets of one byte, each a block of silence: 70,000 of
    // them decode to 35,770,000 samples, whatever the last page's granule says.
    static std::string silentBlocks(std::int64_t lastGranule) {
        testing_support::OggPages pages(bytesOf(bundled("RadioRock.ogg")));
        // Keeps the first two pages, which hold the headers, and drops the clip's own sound.
        pages.truncate(2);
        // An Ogg page has room for 255 segments, and each one-byte packet takes one, so 250 fit.
        // Over 280 pages that makes the 70,000 blocks.
        const std::vector<std::string> packets(250, std::string(1, '\0'));
        for (int page = 0; page < 280; ++page) {
            // Only the last page states a position; -1 on the others means in Ogg that the page
            // gives none. The stated length thus rests on lastGranule alone.
            pages.appendPage(packets, page == 279 ? lastGranule : -1, page == 279);
        }
        return pages.bytes();
    }

    // Must stay declared before dir_, which refers to the path inside it: members are initialised
    // in the order of declaration.
    engine::TempFolder folder_{"carcrash-audiofile"};
    const std::filesystem::path& dir_ = folder_.path();
};

TEST_F(AudioFile, AWavFileGivesItsLayoutAndExactlyItsSamples) {
    // Six values in two channels make three frames. The two ends of the 16-bit range show that
    // samples are neither scaled nor clipped.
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
    // An exact comparison of doubles, with no tolerance; 25.0 and 2.5 can both be represented
    // exactly.
    EXPECT_EQ(format.value->seconds(), 25.0);
    const auto decoded = audiofile::decode(bundled("RadioRock.ogg"));
    ASSERT_TRUE(decoded.value) << decoded.error;
    EXPECT_EQ(decoded.value->format.frames, format.value->frames);
    // The data counts samples of all channels, so its size equals the frames only because this
    // clip is mono. The stereo file above has 6 samples for 3 frames.
    EXPECT_EQ(decoded.value->data.size(), format.value->frames);
    EXPECT_EQ(audiofile::readFormat(bundled("Patlama.ogg")).value->seconds(), 2.5);
}

TEST_F(AudioFile, AFileThatIsNotAUsableClipSaysWhy) {
    testing_support::writeWav(dir_ / "w.wav", 8000, 1, {1, 2});
    const std::string wav = bytesOf(dir_ / "w.wav");
    std::string wav8 = wav;
    wav8[34] = 8; // bits per sample
    std::string threeChannels = wav;
    // The low byte of the channel count in the WAV header.
    threeChannels[22] = 3;
    const std::string ogg = bytesOf(bundled("Patlama.ogg"));
    struct Case {
        const char* what;
        std::filesystem::path path;
        const char* error;
    };
    // The good WAV is a 44-byte header and 4 bytes of samples. Cut at 46, its data chunk still
    // claims 4 bytes but only 2 are there; cut at 36, the file ends just before the data chunk
    // begins.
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
        // decode() is tried on its own as well, since it must refuse a bad file with the same
        // reason without relying on an earlier readFormat().
        const auto decoded = audiofile::decode(c.path);
        EXPECT_FALSE(decoded.value);
        EXPECT_EQ(decoded.error, c.error);
    }
}

// Hostile files made from good ones: each limit holds the same way for Ogg and WAV, before any
// sample is allocated, and a refused file leaves nothing behind (the sanitizer build checks
// for leaks).
TEST_F(AudioFile, OggAndWavFilesPastTheLimitsAreRefusedAlike) {
    testing_support::writeWav(dir_ / "w.wav", 8000, 1, {1, 2});
    const std::string wav = bytesOf(dir_ / "w.wav");
    // Writes the value lowest byte first, as WAV stores its numbers, into a copy of the good file:
    // 999 is 0x03E7 and becomes E7 03 00 00. The offsets used below are 22 for the channels, 24
    // for the rate and 40 for the size of the samples.
    const auto wavWith = [&](std::size_t at, std::uint32_t value, int width) {
        std::string bytes = wav;
        for (int i = 0; i < width; ++i) {
            bytes[at + std::size_t(i)] = char((value >> (8 * i)) & 0xFF);
        }
        return bytes;
    };
    const std::string ogg = bytesOf(bundled("RadioRock.ogg"));
    // The identification header: "\x01vorbis", version, channels (1 byte), rate (4 bytes).
    const auto oggWith = [&](std::size_t at, std::uint32_t value, int width) {
        // Offsets count from the start of the first page's body: 7 bytes of "\x01vorbis" and 4 of
        // version put the channels at 11 and the rate at 12.
        testing_support::OggPages pages(ogg);
        pages.setBody(0, at, value, width);
        return pages.bytes();
    };
    // Ogg tells streams apart by serial number, so the copy gets another one on every page.
    // Appended to the original, it is then a second stream and not more of the first.
    testing_support::OggPages second(ogg);
    for (std::size_t page = 0; page < second.count(); ++page) {
        second.setSerial(page, 0x5EC0);
    }
    const std::string rateRange = "; a clip's is 1000 to 192000 Hz";
    const std::string tooLong =
        "it decodes to more than 33554432 samples (all channels counted); a clip is shorter";
    struct Case {
        const char* what;
        std::string bytes;
        std::string error;
    };
    // The silent blocks state their true length here, 35,770,000 samples, so readFormat() can
    // already refuse them against the limit of 33,554,432.
    const Case cases[] = {
        {"WAV at 4294967295 Hz", wavWith(24, 0xFFFFFFFF, 4),
         "its sample rate is 4294967295 Hz" + rateRange},
        {"Ogg at 4294967295 Hz", oggWith(12, 0xFFFFFFFF, 4),
         "its sample rate is 4294967295 Hz" + rateRange},
        {"WAV at 999 Hz", wavWith(24, 999, 4), "its sample rate is 999 Hz" + rateRange},
        {"Ogg at 999 Hz", oggWith(12, 999, 4), "its sample rate is 999 Hz" + rateRange},
        {"WAV at 0 Hz", wavWith(24, 0, 4), "its sample rate is 0 Hz" + rateRange},
        {"WAV of 0 channels", wavWith(22, 0, 2), "it has 0 channels; a clip is mono or stereo"},
        {"Ogg of 3 channels", oggWith(11, 3, 1), "it has 3 channels; a clip is mono or stereo"},
        {"WAV of 2^31 bytes of samples", wavWith(40, 0x80000000, 4),
         "it is cut short (a chunk runs past the end of the file)"},
        {"Ogg of 70,000 silent blocks", silentBlocks(35770000), tooLong},
        {"two Ogg streams one after the other", ogg + second.bytes(),
         "it holds more than one Ogg stream (chained or multiplexed); a clip is one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name has no extension and is reused for each case, so the kind of file has to be
        // recognised from its bytes.
        const auto path = file("hostile", c.bytes);
        const auto format = audiofile::readFormat(path);
        EXPECT_FALSE(format.value);
        EXPECT_EQ(format.error, c.error);
        const auto decoded = audiofile::decode(path);
        EXPECT_FALSE(decoded.value);
        EXPECT_EQ(decoded.error, c.error);
    }
}

// Headers that understate the length do not let the samples past the limit either.
TEST_F(AudioFile, ADecodeStopsAtTheLimitWhateverTheHeadersSaid) {
    // The last page claims 66,150 samples, well within the limit, so readFormat() accepts the
    // file. Only decode(), counting what really comes out, can find that there are more.
    const auto path = file("lying.ogg", silentBlocks(66150));
    ASSERT_TRUE(audiofile::readFormat(path).value);
    EXPECT_EQ(audiofile::decode(path).error,
              "it decodes to more than 33554432 samples (all channels counted); a clip is shorter");
}

TEST_F(AudioFile, OnlyARegularFileIsRead) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's node file system makes no FIFOs";
#endif
    const auto fifo = dir_ / "fifo.ogg";
    // Opening a FIFO to read normally waits for a writer, and none comes here: a reader that did
    // not look at the kind of file first would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(audiofile::readFormat(fifo).error, "it is a FIFO (named pipe), not a regular file");
    // /dev/zero has no end, so reading it whole would never finish.
    EXPECT_EQ(audiofile::decode("/dev/zero").error, "it is a character device, not a regular file");
}

} // namespace
