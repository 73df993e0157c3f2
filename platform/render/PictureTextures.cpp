#include "platform/render/PictureTextures.hpp"

#include "platform/picturefile/PngFile.hpp"
#include "platform/render/Gl.hpp"
#include "platform/render/Picture.hpp"

namespace render {

PictureTextures::~PictureTextures() {
    for (const auto& [name, id] : textures_) {
        if (id != 0) {
            glDeleteTextures(1, &id);
        }
    }
}

unsigned PictureTextures::texture(std::string_view spriteName) {
    if (const auto it = textures_.find(spriteName); it != textures_.end()) {
        return it->second;
    }
    std::string error;
    const auto file = picturefile::spriteFile(folder_, spriteName);
    const auto picture = file ? Picture::readPng(*file, error) : std::nullopt;
    GLuint id = 0;
    if (picture) {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width(), picture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture->data());
    } else {
        problems_.emplace(spriteName, file ? error : "not a picture name");
    }
    textures_.emplace(spriteName, id);
    return id;
}

} // namespace render
