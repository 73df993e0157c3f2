#pragma once

#include <span>
#include <string_view>

namespace scenedata {
class Registry;
}

namespace app {

/// One part of the program that registers component classes for scene data.
struct ComponentSource {
    std::string_view title; ///< "Engine", "Packages", "Game"
    void (*add)(scenedata::Registry&);
};

/// The parts in the order they register: the engine's classes, the platform packages', the
/// game's. Later parts may name the classes of earlier ones in their fields.
std::span<const ComponentSource> componentSources();

/// Registers every component class the program knows, as scene data may name them.
void registerAllComponents(scenedata::Registry& registry);

} // namespace app
