#pragma once

#include "platform/engine/Engine.hpp"
#include "platform/scenedata/Content.hpp"
#include "platform/scenedata/Registry.hpp"

#include <memory>
#include <string>

namespace bench {

/// The bundled content, read once with every registration the program makes.
class BundledGame {
public:
    BundledGame();

    static const BundledGame& instance() {
        static const BundledGame game;
        return game;
    }

    /// Null, with `error` set, when the content was refused.
    const std::shared_ptr<const scenedata::Content>& content() const { return content_; }
    const std::string& error() const { return error_; }

private:
    scenedata::Registry registry_;
    std::shared_ptr<const scenedata::Content> content_;
    std::string error_;
};

/// The level "Sehir" as the program plays it (the ads SDK, the chosen car spawned, the radio
/// playing); throws when the level is not as the benchmarks expect it.
std::unique_ptr<engine::Engine>
startSehir(const std::shared_ptr<const scenedata::Content>& content);
/// That level with 200 more traffic cars over the road in four lanes.
std::unique_ptr<engine::Engine>
startSehirWithTraffic(const std::shared_ptr<const scenedata::Content>& content);

} // namespace bench
