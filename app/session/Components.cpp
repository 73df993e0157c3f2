/*
 * Runs one fixed table of registration functions from front to back on a registry.
 */
#include "app/session/Components.hpp"

#include "game/GameComponents.hpp"
#include "platform/scenedata/EngineComponents.hpp"
#include "platform/scenedata/PackageComponents.hpp"

#include <array>

namespace app {

std::span<const ComponentSource> componentSources() {
    // Static storage keeps the array alive after the return; the span only points at it and would
    // dangle over a local one.
    static constexpr std::array<ComponentSource, 3> sources{
        ComponentSource{"Engine", scenedata::registerEngineComponents},
        ComponentSource{"Packages", scenedata::registerPackageComponents},
        ComponentSource{"Game", game::registerGameComponents}};
    return sources;
}

void registerAllComponents(scenedata::Registry& registry) {
    for (const ComponentSource& source : componentSources()) {
        source.add(registry);
    }
}

} // namespace app
