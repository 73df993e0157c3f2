/*
 * Fills pictures from the framebuffer or from a PNG file and encodes them, with the PNG work left
 * to picturefile. Both sources end in the same layout, top row first and without padding.
 */
#include "platform/render/Picture.hpp"

#include "platform/picturefile/PngFile.hpp"
#include "platform/render/Gl.hpp"

#include <cassert>
#include <cstring>

namespace render {

Rgba Picture::at(int x, int y) const {
    // Checked in debug builds only; otherwise the caller alone keeps x and y inside.
    assert(x >= 0 && y >= 0 && x < width_ && y < height_);
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Picture Picture::readFramebuffer(int width, int height) {
    Picture picture(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // OpenGL returns the bottom row first, so rows are swapped in pairs from the outside in. With
    // 5 rows, 0 swaps with 4 and 1 with 3, while row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = picture.data() + row * y;
        std::uint8_t* bottom = picture.data() + row * (height - 1 - y);
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return picture;
}

std::optional<std::string> Picture::encodePng(std::string& error) const {
    return picturefile::encode(width_, height_, pixels_.data(), error);
}

std::optional<Picture> Picture::readPng(const std::filesystem::path& file, std::string& error) {
    auto image = picturefile::read(file, error);
    if (!image) {
        // picturefile's message does not name the file, so the path goes before it.
        error = file.string() + ": " + error;
        return std::nullopt;
    }
    Picture picture;
    picture.width_ = image->width;
    picture.height_ = image->height;
    picture.pixels_ = std::move(image->rgba);
    return picture;
}

} // namespace render
