#pragma once

#include "platform/engine/Colour.hpp"
#include "platform/engine/Mesh.hpp"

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
    /// The group of the mix the clip is heard in (see AudioMix); empty for none, heard at the
    /// master gain alone.
    std::string group;
    /// While the clip is heard, each of these groups is heard at its gain times this factor
    /// (0..1): an explosion lowers the engines under it.
    std::map<std::string, float, std::less<>> ducks;
};

/// How a sound output weighs what plays; the engine itself plays nothing and never reads it. A
/// source is heard at its volume x its clip's group gain x the master gain, lowered while a
/// ducking clip is heard.
struct AudioMix {
    /// Applied to the whole mix, before the output's limiter.
    float master = 1;
    /// The gain of each group of clips, by group name.
    std::map<std::string, float, std::less<>> groups;

    /// The gain of `group`: 1 for none or for a group that is not listed.
    float groupGain(std::string_view group) const {
        const auto it = groups.find(group);
        return it == groups.end() ? 1.0f : it->second;
    }
};

/// A shared rendering material: changing its colour changes every object that uses it.
class Material {
public:
    explicit Material(std::string name, Colour colour = {})
        : name_(std::move(name)), colour_(colour) {}
    const std::string& name() const { return name_; }
    Colour colour() const { return colour_; }
    void setColour(Colour c) { colour_ = c; }
    /// The sprite whose picture covers the surfaces drawn in this material, tinted by the
    /// colour and repeated every `textureSize()` metres along them; empty for the plain colour.
    const std::string& texture() const { return texture_; }
    /// In metres, more than 0.
    float textureSize() const { return textureSize_; }
    void setTexture(std::string sprite, float metres) {
        texture_ = std::move(sprite);
        textureSize_ = metres;
    }

private:
    std::string name_;
    Colour colour_;
    std::string texture_;
    float textureSize_ = 1;
};

/// The engine's assets by name. Assets live as long as the engine; components hold them
/// through shared pointers.
class Assets {
public:
    std::shared_ptr<Sprite> addSprite(std::string name);
    std::shared_ptr<AudioClip> addClip(std::string name, double lengthSeconds,
                                       std::filesystem::path file = {});
    std::shared_ptr<Material> addMaterial(std::string name, Colour colour = {});
    /// How the clips are mixed (the default: every gain 1).
    AudioMix& mix() { return mix_; }
    const AudioMix& mix() const { return mix_; }
    /// Shares `mesh` under its name: meshes are read-only assets, so several engines may
    /// share one. A renderer that changes its mesh changes its own copy (MeshRenderer).
    void addMesh(std::shared_ptr<const Mesh> mesh);

    /// Null when there is no asset of that name.
    std::shared_ptr<Sprite> sprite(std::string_view name) const;
    std::shared_ptr<AudioClip> clip(std::string_view name) const;
    std::shared_ptr<Material> material(std::string_view name) const;
    std::shared_ptr<const Mesh> mesh(std::string_view name) const;

    const std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& sprites() const {
        return sprites_;
    }
    const std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& clips() const {
        return clips_;
    }
    const std::map<std::string, std::shared_ptr<Material>, std::less<>>& materials() const {
        return materials_;
    }

    const std::map<std::string, std::shared_ptr<const Mesh>, std::less<>>& meshes() const {
        return meshes_;
    }

private:
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
    AudioMix mix_;
};

} // namespace engine
