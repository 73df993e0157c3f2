/*
 * Keeps one map per kind of asset and hands out shared pointers into them. Adding under a name
 * already in use replaces the map's entry, while holders of the earlier pointer keep the old
 * object.
 */
#include "platform/engine/Assets.hpp"

namespace engine {

namespace {
// The maps' `std::less<>` lets `find` take the string view without building a string.
template <class Map> auto findIn(const Map& map, std::string_view name) {
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}
} // namespace

std::shared_ptr<Sprite> Assets::addSprite(std::string name) {
    // Copies the name, because the next line moves it into the key.
    auto s = std::make_shared<Sprite>(Sprite{name});
    sprites_[std::move(name)] = s;
    return s;
}

std::shared_ptr<AudioClip> Assets::addClip(std::string name, double lengthSeconds,
                                           std::filesystem::path file) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = lengthSeconds;
    c->file = std::move(file);
    clips_[std::move(name)] = c;
    return c;
}

std::shared_ptr<Material> Assets::addMaterial(std::string name, Colour colour) {
    auto m = std::make_shared<Material>(name, colour);
    materials_[std::move(name)] = m;
    return m;
}

void Assets::addMesh(std::shared_ptr<const Mesh> mesh) {
    // Reads through the pointer, so `mesh` must not be null.
    std::string name = mesh->name;
    meshes_[std::move(name)] = std::move(mesh);
}

std::shared_ptr<Sprite> Assets::sprite(std::string_view name) const {
    return findIn(sprites_, name);
}
std::shared_ptr<AudioClip> Assets::clip(std::string_view name) const {
    return findIn(clips_, name);
}
std::shared_ptr<Material> Assets::material(std::string_view name) const {
    return findIn(materials_, name);
}
std::shared_ptr<const Mesh> Assets::mesh(std::string_view name) const {
    return findIn(meshes_, name);
}

} // namespace engine
