#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace render {

/// One pixel: red, green, blue, alpha, each 0..255.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

/// A picture in memory: rows from the top, pixels from the left, four bytes each.
class Picture {
public:
    Picture() = default;
    Picture(int width, int height) : width_(width), height_(height), pixels_(area() * 4, 0) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    /// The pixel at column x, row y (from the top left); both must lie inside.
    Rgba at(int x, int y) const;
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }

    /// Reads the bound framebuffer's region (0, 0, width, height) of the current OpenGL
    /// context, turned so that its first row is the top.
    static Picture readFramebuffer(int width, int height);
    /// The picture as the bytes of a PNG file (see picturefile::encode).
    std::optional<std::string> encodePng(std::string& error) const;
    /// Reads a PNG file (see picturefile::read); nothing with `error` ("file: what is wrong")
    /// set when it cannot.
    static std::optional<Picture> readPng(const std::filesystem::path& file, std::string& error);

private:
    std::size_t area() const { return static_cast<std::size_t>(width_) * height_; }
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace render
