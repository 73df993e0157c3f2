/*
 * Makes PNG bytes in memory, some through libspng and some by hand, and checks what picturefile
 * makes of them. Good pictures must come out as four bytes a pixel whatever their layout, and an
 * encoded picture must decode to the same pixels. Unusable input must give no picture and an exact
 * error text. The hand-made header allows huge or impossible sizes to be declared without holding
 * their pixels, and a named pipe stands for paths that are not regular files.
 */
#include "platform/engine/TempFolder.hpp"
#include "platform/picturefile/PngFile.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <spng.h>
#include <sys/stat.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A PNG file of the given layout and raw rows, written by libspng.
Bytes png(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
          const Bytes& rows) {
    spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
    // Without this option the encoder would need an output stream; with it the finished file is
    // fetched from the context below.
    spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{width, height, std::uint8_t(bitDepth), std::uint8_t(colourType), 0, 0, 0};
    spng_set_ihdr(context, &header);
    if (colourType == SPNG_COLOR_TYPE_INDEXED) {
        spng_plte palette{};
        // Index 0 is (10, 20, 30) and index 1 is (200, 100, 50). No transparency chunk is written,
        // so both decode as opaque.
        palette.n_entries = 2;
        palette.entries[0] = {10, 20, 30, 0};
        palette.entries[1] = {200, 100, 50, 0};
        spng_set_plte(context, &palette);
    }
    EXPECT_EQ(
        spng_encode_image(context, rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE),
        0);
    std::size_t size = 0;
    int error = 0;
    auto* bytes = static_cast<std::uint8_t*>(spng_get_png_buffer(context, &size, &error));
    // Copied first, because libspng hands the buffer over to the caller, who has to release it
    // with free.
    Bytes out(bytes, bytes + size);
    std::free(bytes);
    spng_ctx_free(context);
    return out;
}

// The signature and an IHDR chunk that declares `width` x `height`, with no pixels after it.
Bytes pngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height}) {
        // PNG stores numbers with the highest byte first: 23000 is 0x59D8 and becomes 00 00 59 D8.
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(std::uint8_t(v >> shift));
        }
    }
    // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace methods, all 0.
    out.insert(out.end(), {8, 6, 0, 0, 0});
    std::uint32_t crc = 0xFFFFFFFF;
    // The checksum covers the chunk's type and data but not its length, so it starts after the 8
    // signature bytes and the 4 length bytes. It has to be right, or the size cases would fail on
    // the checksum instead of the size.
    for (std::size_t i = 12; i < out.size(); ++i) {
        crc ^= out[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    crc ^= 0xFFFFFFFF;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(std::uint8_t(crc >> shift));
    }
    return out;
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST(PngFile, APictureEncodedDecodesToTheSamePixels) {
    Bytes pixels(3 * 2 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The largest value is 23 * 11 = 253, so nothing wraps and all 24 bytes differ; a swapped
        // channel or row would show.
        pixels[i] = std::uint8_t(i * 11);
    }
    std::string error;
    const auto encoded = picturefile::encode(3, 2, pixels.data(), error);
    ASSERT_TRUE(encoded) << error;
    const auto decoded = picturefile::decode(bytesOf(*encoded), error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->rgba, pixels);
}

// Every layout a PNG may have ends up as four bytes a pixel.
TEST(PngFile, EveryKindOfPngIsReadAsRgba) {
    struct Case {
        const char* what;
        Bytes file;
        Bytes first;
    };
    // On a little-endian machine the bytes 0x00, 0x80 are the sample 0x8000, whose high byte is
    // the expected 128. In the same way 0, 0x10 becomes 16.
    const Case cases[] = {
        // 16-bit samples are given to the encoder in this machine's byte order.
        {"grey, 16 bits",
         png(1, 1, 16, SPNG_COLOR_TYPE_GRAYSCALE, {0x00, 0x80}),
         {128, 128, 128, 255}},
        {"rgb", png(1, 1, 8, SPNG_COLOR_TYPE_TRUECOLOR, {1, 2, 3}), {1, 2, 3, 255}},
        {"palette", png(2, 1, 8, SPNG_COLOR_TYPE_INDEXED, {1, 0}), {200, 100, 50, 255}},
        {"rgba, 16 bits",
         png(1, 1, 16, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, {0, 0xFF, 0, 0, 0, 0x10, 0, 0x40}),
         {255, 0, 16, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto picture = picturefile::decode(c.file, error);
        ASSERT_TRUE(picture) << error;
        // Only the first pixel is compared; in the palette case that is index 1, so a reader that
        // ignored the indices would fail.
        EXPECT_EQ(Bytes(picture->rgba.begin(), picture->rgba.begin() + 4), c.first);
    }
}

// Other formats under a .png name, sizes past the limits, and damage are refused before any
// pixel is allocated, each with its reason.
TEST(PngFile, WhatIsNotAUsablePngIsRefusedWithItsReason) {
    Bytes cut = png(4, 4, 8, SPNG_COLOR_TYPE_TRUECOLOR, Bytes(4 * 4 * 3, 7));
    // The closing IEND chunk takes 12 bytes, so removing 20 also cuts 8 bytes off the pixel chunk
    // before it.
    cut.resize(cut.size() - 20);
    Bytes badCrc = png(1, 1, 8, SPNG_COLOR_TYPE_TRUECOLOR, {1, 2, 3});
    // The signature, length, type and 13 data bytes of the header end at offset 28, so byte 30
    // lies in its checksum and the data stays intact.
    badCrc[30] ^= 1;
    const Bytes header = pngHeader(1, 1);
    const std::string notPng = "it is not a PNG file";
    struct Case {
        const char* what;
        Bytes file;
        std::string error;
    };
    // The two size limits are separate: 8192 x 8192 passes the limit per side, but at 4 bytes a
    // pixel it needs 256 MiB.
    const Case cases[] = {
        {"16-bit PGM", bytesOf(std::string("P5\n2 2\n65535\n") + std::string(8, '\xFF')), notPng},
        {"Radiance HDR", bytesOf("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 9999 +X 9999\n"),
         notPng},
        {"BMP", bytesOf(std::string("BM") + std::string(60, '\0')), notPng},
        {"TGA", bytesOf(std::string("\0\0\2\0\0\0\0\0\0\0\0\0\xFF\xFF\xFF\xFF\x20\0", 18)), notPng},
        {"empty", {}, notPng},
        {"the signature alone", Bytes(header.begin(), header.begin() + 8),
         "it is a damaged PNG file (end of stream)"},
        {"23000 x 23000", pngHeader(23000, 23000), "it is larger than 8192 pixels on a side"},
        {"8192 x 8192", pngHeader(8192, 8192), "it is 8192x8192 pixels, more than 64 MiB decoded"},
        {"0 x 1", pngHeader(0, 1), "it is a damaged PNG file (invalid image width)"},
        {"header without pixels", pngHeader(16, 16), "it is a damaged PNG file (end of stream)"},
        {"cut short", cut, "it is a damaged PNG file (end of stream)"},
        {"wrong checksum", badCrc, "it is a damaged PNG file (invalid chunk checksum)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(picturefile::decode(c.file, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(PngFile, OnlyARegularFileIsReadAndTheErrorNamesIt) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build's node file system makes no FIFOs";
#endif
    engine::TempFolder folder("carcrash-picture");
    const auto fifo = folder.path() / "Button.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    // Opening a pipe that has no writer normally blocks, so the kind of file must be found out
    // without waiting on it; otherwise this test would hang.
    EXPECT_FALSE(picturefile::read(fifo, error));
    EXPECT_EQ(error, "it is a FIFO (named pipe), not a regular file");
}

} // namespace
