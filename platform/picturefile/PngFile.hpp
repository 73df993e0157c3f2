#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Reading and writing the game's pictures as PNG files, through libspng, without a display:
/// `carcrash check` reads them as the window does. Only PNG is read, whatever a file's name; a
/// file past the limits is refused from its signature and header, before its pixels are
/// allocated.
namespace picturefile {

/// What a picture read from a file may be; content/README states the same.
namespace limits {
inline constexpr std::size_t maxFileBytes = 16u << 20;
inline constexpr std::uint32_t maxSide = 8192;         ///< pixels of width and of height
inline constexpr std::size_t maxBytes = 64u << 20;     ///< decoded, four bytes a pixel
inline constexpr std::size_t maxChunkCache = 4u << 20; ///< ancillary chunks kept while reading
} // namespace limits

/// Pixels, rows from the top, four bytes each (red, green, blue, alpha).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// Decodes the bytes of a PNG file of any bit depth and colour type (transparency applied).
/// Nothing, with `error` saying why ("it is not a PNG file", "it is larger than 8192 pixels on a
/// side", "it is a damaged PNG file (...)"), when it is not one within the limits. Never reads
/// outside `bytes`.
std::optional<Image> decode(std::span<const std::uint8_t> bytes, std::string& error);
/// Reads a regular file within `limits::maxFileBytes` as with decode ("it is a FIFO (named
/// pipe), not a regular file").
std::optional<Image> read(const std::filesystem::path& file, std::string& error);

/// The file of a sprite's picture in `folder`: `<folder>/<sprite>.png`, or nothing when the
/// name could lead out of the folder or names no file ("", ".", "..", a '/' in it).
std::optional<std::filesystem::path> spriteFile(const std::filesystem::path& folder,
                                                std::string_view sprite);

/// The bytes of a PNG file of `width` x `height` pixels from `rgba` (four bytes a pixel, rows
/// from the top), written fast (the quickest deflate level, one cheap row filter). Nothing,
/// with `error` set, when it cannot ("out of memory while encoding the picture").
std::optional<std::string> encode(int width, int height, const std::uint8_t* rgba,
                                  std::string& error);

} // namespace picturefile
