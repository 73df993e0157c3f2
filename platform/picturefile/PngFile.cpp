/*
 * Converts between PNG data and rows of 8-bit RGBA pixels with libspng, in memory both ways.
 * Reading a file loads it whole and hands the bytes to the decoder, which checks the signature,
 * the sides and the decoded size before it allocates any pixels. Decoding, reading and encoding
 * report failure as an empty result with a phrase in `error`; the making of a sprite's path gives
 * an empty result alone.
 */
#include "platform/picturefile/PngFile.hpp"

#include "platform/engine/RegularFile.hpp"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <spng.h>

namespace picturefile {

namespace {

// Lets a context be freed on every return, early ones included.
struct ContextFree {
    void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::string libraryError(const char* what, int code) {
    return std::string(what) + " (" + spng_strerror(code) + ")";
}

const std::string outOfMemory = "out of memory while reading it";

} // namespace

// The bytes are read in place, so they must stay valid until this returns.
std::optional<Image> decode(std::span<const std::uint8_t> bytes, std::string& error) {
    // The size is tested first, as the comparison reads all eight bytes.
    if (bytes.size() < sizeof signature || std::memcmp(bytes.data(), signature, sizeof signature)) {
        error = "it is not a PNG file";
        return std::nullopt;
    }
    Context context(spng_ctx_new(0));
    if (!context) {
        error = outOfMemory;
        return std::nullopt;
    }
    // The limits must be set before the header is read, since that call applies them to the width
    // and height.
    spng_set_image_limits(context.get(), limits::maxSide, limits::maxSide);
    spng_set_chunk_limits(context.get(), limits::maxFileBytes, limits::maxChunkCache);
    spng_set_png_buffer(context.get(), bytes.data(), bytes.size());
    spng_ihdr header{};
    if (const int code = spng_get_ihdr(context.get(), &header); code != 0) {
        // These two codes mean a side over the limit, not damage, so they get their own message.
        error = code == SPNG_EUSER_WIDTH || code == SPNG_EUSER_HEIGHT
                    ? "it is larger than " + std::to_string(limits::maxSide) + " pixels on a side"
                    : libraryError("it is a damaged PNG file", code);
        return std::nullopt;
    }
    // Widened before multiplying, so the product is not cut to 32 bits. Two sides within their
    // limit can still make too large an area, hence the second test.
    const std::size_t area = static_cast<std::size_t>(header.width) * header.height;
    // Four bytes go to a pixel; dividing the limit avoids multiplying an area not yet checked.
    if (area > limits::maxBytes / 4) {
        error = "it is " + std::to_string(header.width) + "x" + std::to_string(header.height) +
                " pixels, more than " + std::to_string(limits::maxBytes >> 20) + " MiB decoded";
        return std::nullopt;
    }
    Image image{static_cast<int>(header.width), static_cast<int>(header.height), {}};
    image.rgba.resize(area * 4);
    // Whatever the file's colour type, the output is RGBA with 8 bits a channel: 3x2 pixels fill 6
    // * 4 = 24 bytes. The flag turns a transparency chunk into alpha.
    const int code = spng_decode_image(context.get(), image.rgba.data(), image.rgba.size(),
                                       SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (code != 0) {
        error = code == SPNG_EMEM ? outOfMemory : libraryError("it is a damaged PNG file", code);
        return std::nullopt;
    }
    return image;
}

std::optional<Image> read(const std::filesystem::path& file, std::string& error) {
    const auto read = engine::readRegularFile(file, limits::maxFileBytes);
    if (!read) {
        error = read.reason;
        return std::nullopt;
    }
    return decode({reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size()},
                  error);
}

// Works on the text alone and does not look whether the file exists. A slash is refused because it
// would lead through other folders.
std::optional<std::filesystem::path> spriteFile(const std::filesystem::path& folder,
                                                std::string_view sprite) {
    if (sprite.empty() || sprite.find('/') != std::string_view::npos || sprite == "." ||
        sprite == "..") {
        return std::nullopt;
    }
    // The ending is added, not substituted: "a.b" gives "a.b.png".
    return folder / (std::string(sprite) + ".png");
}

// `rgba` must hold width * height * 4 bytes, its rows following each other without padding.
std::optional<std::string> encode(int width, int height, const std::uint8_t* rgba,
                                  std::string& error) {
    const std::string outOfMemoryEncoding = "out of memory while encoding the picture";
    Context context(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!context) {
        error = outOfMemoryEncoding;
        return std::nullopt;
    }
    // The fields not set below stay zero, which for interlacing means none.
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(width);
    header.height = static_cast<std::uint32_t>(height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    // Screenshots are written often and read rarely: the fastest deflate level, and one cheap
    // row filter instead of trying all five on every row.
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
    spng_set_option(context.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB);
    int code = spng_set_ihdr(context.get(), &header);
    if (code == 0) {
        // The pixels are passed in the format the header declares, and finalizing writes the
        // closing chunk, without which the file would be incomplete.
        code = spng_encode_image(context.get(), rgba, std::size_t(width) * std::size_t(height) * 4,
                                 SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    }
    std::size_t size = 0;
    // The caller owns the buffer that libspng returns and must release it with `free`. It is asked
    // for only after a successful encode, so an earlier error code is kept.
    std::unique_ptr<void, decltype(&std::free)> bytes(
        code == 0 ? spng_get_png_buffer(context.get(), &size, &code) : nullptr, &std::free);
    if (code != 0 || !bytes) {
        error = code == SPNG_EMEM ? outOfMemoryEncoding
                                  : libraryError("cannot encode the picture", code);
        return std::nullopt;
    }
    // The size is passed because PNG data contains zero bytes, at which a plain C string would
    // end.
    return std::string(static_cast<const char*>(bytes.get()), size);
}

} // namespace picturefile
