#pragma once

#include "platform/engine/Colour.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// A picture asset, known by its asset name.
struct Sprite {
    std::string name;
};

/// A sound asset: its name, its length in seconds of real time and the audio file it was read
/// from (empty for a clip without sound; the engine itself never reads the file).
struct AudioClip {
    std::string name;
    double length = 0;
    std::filesystem::path file;
};

/// A shared rendering material: changing its colour changes every object that uses it.
class Material {
public:
    explicit Material(std::string name, Colour colour = {})
        : name_(std::move(name)), colour_(colour) {}
    const std::string& name() const { return name_; }
    Colour colour() const { return colour_; }
    void setColour(Colour c) { colour_ = c; }

private:
    std::string name_;
    Colour colour_;
};

/// The engine's assets by name. Assets live as long as the engine; components hold them
/// through shared pointers.
class Assets {
public:
    std::shared_ptr<Sprite> addSprite(std::string name);
    std::shared_ptr<AudioClip> addClip(std::string name, double lengthSeconds,
                                       std::filesystem::path file = {});
    std::shared_ptr<Material> addMaterial(std::string name, Colour colour = {});

    /// Null when there is no asset of that name.
    std::shared_ptr<Sprite> sprite(std::string_view name) const;
    std::shared_ptr<AudioClip> clip(std::string_view name) const;
    std::shared_ptr<Material> material(std::string_view name) const;

    const std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& sprites() const {
        return sprites_;
    }
    const std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& clips() const {
        return clips_;
    }
    const std::map<std::string, std::shared_ptr<Material>, std::less<>>& materials() const {
        return materials_;
    }

private:
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

} // namespace engine
