#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace render {

/// The pictures of the sprites as OpenGL textures, read from `<folder>/<sprite name>.png`
/// the first time each is asked for and kept. Needs a current OpenGL context for its whole
/// life.
class PictureTextures {
public:
    explicit PictureTextures(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    /// The texture of the sprite, or 0 when its file is missing or unreadable (the problem is
    /// in `problems()`, once per sprite).
    unsigned texture(std::string_view spriteName);
    /// The sprite's picture as a texture that repeats across a surface and is filtered down
    /// smoothly with the distance (mipmapped); 0 as `texture`.
    unsigned surface(std::string_view spriteName);
    /// "file: what is wrong" for every picture that could not be read.
    const std::map<std::string, std::string, std::less<>>& problems() const { return problems_; }

private:
    using Textures = std::map<std::string, unsigned, std::less<>>;
    unsigned find(Textures& made, std::string_view spriteName, bool repeat);

    std::filesystem::path folder_;
    Textures textures_;
    Textures surfaces_;
    std::map<std::string, std::string, std::less<>> problems_;
};

} // namespace render
