#include "app/session/GameSession.hpp"
#include "platform/engine/TempFolder.hpp"
#include "platform/picturefile/PngFile.hpp"
#include "support/BundledContent.hpp"
#include "support/OggPages.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A bundled clip whose headers pass and whose samples do not: after them, 70,000 one-byte
// blocks of silence (35,770,000 samples) while the last page says 66,150.
std::string lyingClip() {
    testing_support::OggPages pages(
        bytesOf(testing_support::bundledContent() / "audio" / "RadioRock.ogg"));
    pages.truncate(2);
    const std::vector<std::string> packets(250, std::string(1, '\0'));
    for (int page = 0; page < 280; ++page) {
        pages.appendPage(packets, page == 279 ? 66150 : -1, page == 279);
    }
    return pages.bytes();
}

// What the headless commands never open is still checked: each picture and clip that cannot be
// used is a fault at its file.
TEST(MediaCheck, CheckReadsEveryPictureAndDecodesEveryClip) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's node file system makes no FIFOs";
#endif
    engine::TempFolder content("carcrash-media");
    const fs::path dir = content.path();
    write(dir / "build.yaml", "scenes: [menu]\n");
    write(dir / "scenes/menu.yaml", "objects:\n  - name: Root\n");
    write(dir / "assets.yaml", "sprites: [Good, Pgm, Gone, Fifo]\n"
                               "clips:\n  Lying: audio/lying.ogg\n  Quiet: 2\n");
    const std::vector<std::uint8_t> pixel = {1, 2, 3, 4};
    std::string error;
    write(dir / "pictures/Good.png", *picturefile::encode(1, 1, pixel.data(), error));
    write(dir / "pictures/Pgm.png", std::string("P5\n2 2\n65535\n") + std::string(8, '\xFF'));
    ASSERT_EQ(::mkfifo((dir / "pictures/Fifo.png").c_str(), 0600), 0);
    write(dir / "audio/lying.ogg", lyingClip());

    const auto report = app::GameSession::check(dir);
    std::vector<std::string> faults;
    for (const auto& fault : report.faults) {
        faults.push_back(fault.text());
    }
    const std::string pictures = (dir / "pictures").string() + "/";
    EXPECT_EQ(faults, (std::vector<std::string>{
                          pictures + "Pgm.png: sprite 'Pgm': it is not a PNG file",
                          (dir / "audio/lying.ogg").string() +
                              ": clip 'Lying': it decodes to more than 33554432 samples (all "
                              "channels counted); a clip is shorter",
                      }));
    // The missing picture and the FIFO in a picture's place are the loader's warnings, which
    // say what is in the FIFO's place.
    std::vector<std::string> warnings;
    for (const auto& warning : report.warnings) {
        warnings.push_back(warning.text());
    }
    const std::string assets = (dir / "assets.yaml").string();
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            assets + ":1:22: sprite 'Gone' has no picture "
                                     "pictures/Gone.png, so the window draws it as a blank box",
                            assets + ":1:28: sprite 'Fifo' has no picture "
                                     "pictures/Fifo.png (it is a FIFO (named pipe), not a regular "
                                     "file), so the window draws it as a blank box",
                        }));
}

} // namespace
