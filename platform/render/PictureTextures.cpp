/*
 * Loads sprite pictures into textures on demand and keeps two separate sets, clamped ones and
 * repeating ones, so a sprite asked for in both ways is loaded twice. Both go through find, which
 * answers from the set when it can and otherwise reads, uploads and stores.
 */
#include "platform/render/PictureTextures.hpp"

#include "platform/picturefile/PngFile.hpp"
#include "platform/render/Gl.hpp"
#include "platform/render/Picture.hpp"

namespace render {

PictureTextures::~PictureTextures() {
    for (const Textures* made : {&textures_, &surfaces_}) {
        for (const auto& [name, id] : *made) {
            // An id of 0 marks a picture that could not be loaded.
            if (id != 0) {
                glDeleteTextures(1, &id);
            }
        }
    }
}

unsigned PictureTextures::texture(std::string_view spriteName) {
    return find(textures_, spriteName, false);
}

unsigned PictureTextures::surface(std::string_view spriteName) {
    return find(surfaces_, spriteName, true);
}

unsigned PictureTextures::find(Textures& made, std::string_view spriteName, bool repeat) {
    if (const auto it = made.find(spriteName); it != made.end()) {
        return it->second;
    }
    std::string error;
    const auto file = picturefile::spriteFile(folder_, spriteName);
    const auto picture = file ? Picture::readPng(*file, error) : std::nullopt;
    GLuint id = 0;
    if (picture) {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        // Without mipmaps the filter must not ask for them: OpenGL's default does, and would leave
        // the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        repeat ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width(), picture->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture->data());
        if (repeat) {
            glGenerateMipmap(GL_TEXTURE_2D);
        }
    } else {
        // emplace keeps the first message when the same sprite fails in the other set as well.
        problems_.emplace(spriteName, file ? error : "not a picture name");
    }
    // Failures are stored too, as 0, so a bad file is not read again at every ask.
    made.emplace(spriteName, id);
    return id;
}

} // namespace render
