// Plays the first frames of the bundled game through the installed libraries alone: reads the
// content folder given as the argument, starts an engine on it and expects the garage.
#include "game/GameComponents.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/scenedata/ContentLoader.hpp"
#include "platform/scenedata/EngineComponents.hpp"
#include "platform/scenedata/PackageComponents.hpp"
#include "platform/scenedata/Registry.hpp"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: consumer CONTENT_DIR\n";
        return 2;
    }
    scenedata::Registry registry;
    scenedata::registerEngineComponents(registry);
    scenedata::registerPackageComponents(registry);
    game::registerGameComponents(registry);
    const auto loaded = scenedata::loadContent(argv[1], registry);
    if (!loaded.content) {
        std::cerr << loaded.faults.front().text() << '\n';
        return 1;
    }
    engine::Engine engine;
    scenedata::install(loaded.content, engine);
    engine.addService<ads::AdsSdk>(ads::AdsSdkConfig{});
    engine.scenes().loadScene(0);
    engine.run(3);
    const std::string& scene = engine.scenes().activeScene().name();
    std::cout << "consumer: " << loaded.content->scenes.size() << " scenes, playing " << scene
              << '\n';
    return scene == "menu" ? 0 : 1;
}
