#include "platform/render/Picture.hpp"

#include "platform/render/Gl.hpp"

#include <cassert>
#include <cstring>
#include <stb_image.h>
#include <stb_image_write.h>

namespace render {

Rgba Picture::at(int x, int y) const {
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
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = picture.data() + row * y;
        std::uint8_t* bottom = picture.data() + row * (height - 1 - y);
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    return picture;
}

bool Picture::writePng(const std::filesystem::path& file, std::string& error) const {
    if (stbi_write_png(file.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) == 0) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::optional<Picture> Picture::readPng(const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        error = file.string() + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    Picture picture(w, h);
    std::memcpy(picture.data(), pixels, static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return picture;
}

} // namespace render
