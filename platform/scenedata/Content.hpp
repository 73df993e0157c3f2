#pragma once

#include "platform/engine/Assets.hpp"
#include "platform/engine/Colour.hpp"
#include "platform/engine/Mesh.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/scenedata/ObjectData.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace scenedata {

/// A template of the content: the engine's template and the checked tree it builds.
struct TemplateData {
    engine::TemplateRef templ;
    std::shared_ptr<const ObjectData> root;
    std::string file; ///< the file that defines it, as faults name it
};

/// An audio clip of the content: its length, the audio file it plays (empty for a clip without
/// sound), and where the mix hears it.
struct ClipData {
    double length = 0; ///< seconds, from the file when there is one
    std::filesystem::path file;
    std::string group;                               ///< a group of `Content::mix`, or empty
    std::map<std::string, float, std::less<>> ducks; ///< groups lowered while it is heard
};

/// A shared material of the content: its colour and the picture, if any, that covers the
/// surfaces drawn in it (see engine::Material).
struct MaterialData {
    engine::Colour colour;
    std::string texture; ///< a sprite of the content, or empty
    float textureSize = 1;
};

/// A scene of the build list with its checked root objects.
struct SceneData {
    std::string name;
    std::vector<ObjectData> roots;
    std::string file; ///< its file, as faults name it
};

/// A content folder, read and checked as a whole (see loadContent). It holds no live object:
/// one content can be installed into several engines.
struct Content {
    std::vector<SceneData> scenes; ///< in build order
    std::map<std::string, int, std::less<>> layers;
    std::set<std::string, std::less<>> sprites;
    std::map<std::string, ClipData, std::less<>> clips;
    std::map<std::string, MaterialData, std::less<>> materials;
    engine::AudioMix mix;
    /// Read from the model files: immutable, so every engine installed from it shares them.
    std::map<std::string, std::shared_ptr<const engine::Mesh>, std::less<>> meshes;
    std::map<std::string, TemplateData, std::less<>> templates;

    /// The template of that name, or null.
    engine::TemplateRef findTemplate(std::string_view name) const;
};

/// Gives the engine the content's assets (replacing those of the same names) and its build
/// list. Each scene load builds the scene's objects afresh from the checked trees, so a load
/// cannot fail half-way. The build list shares the content; templates held by components stay
/// usable as long as the engine keeps that build list.
void install(std::shared_ptr<const Content> content, engine::Engine& engine);

} // namespace scenedata
