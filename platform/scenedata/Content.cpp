/*
 * Copies a checked content into a live engine: sprites, clips, mix, materials and meshes go to its
 * assets at once, while scene objects wait. The build list gets one function per scene, which on
 * each call creates the roots from the stored trees and then links them.
 */
#include "platform/scenedata/Content.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/scenedata/TreeBuilder.hpp"

namespace scenedata {

engine::TemplateRef Content::findTemplate(std::string_view name) const {
    const auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second.templ;
}

void install(std::shared_ptr<const Content> content, engine::Engine& engine) {
    engine::Assets& assets = engine.assets();
    for (const auto& name : content->sprites) {
        assets.addSprite(name);
    }
    for (const auto& [name, clip] : content->clips) {
        const auto added = assets.addClip(name, clip.length, clip.file);
        added->group = clip.group;
        added->ducks = clip.ducks;
    }
    assets.mix() = content->mix;
    for (const auto& [name, material] : content->materials) {
        assets.addMaterial(name, material.colour)
            ->setTexture(material.texture, material.textureSize);
    }
    for (const auto& [name, mesh] : content->meshes) {
        assets.addMesh(mesh);
    }
    std::vector<engine::SceneDefinition> build;
    for (std::size_t i = 0; i < content->scenes.size(); ++i) {
        // The function holds the shared content and an index, not a reference to the scene, so the
        // trees it reads live as long as the function does.
        build.push_back({content->scenes[i].name, [content, i](engine::SceneBuilder& scene) {
                             TreeBuilder builder(scene.engine());
                             for (const ObjectData& root : content->scenes[i].roots) {
                                 builder.build(root, scene.addRoot(root.name));
                             }
                             // One link for the whole scene, after its last root is built.
                             builder.link();
                         }});
    }
    engine.scenes().setBuildList(std::move(build));
}

} // namespace scenedata
