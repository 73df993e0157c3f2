/*
 * Reads the content once, then turns it into a running engine for the benchmarks. The plain start
 * installs the content in a new engine, loads the level, runs it and presses its mute button; the
 * traffic start builds on that and adds a grid of cars. A missing scene, object or template
 * throws, so nothing is measured on a half-built level.
 */
#include "support/SehirLevel.hpp"

#include "game/GameComponents.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/scenedata/ContentLoader.hpp"
#include "platform/scenedata/EngineComponents.hpp"
#include "platform/scenedata/PackageComponents.hpp"

#include <stdexcept>

namespace bench {

namespace {

constexpr int kLanes = 4;
constexpr int kCarsPerLane = 50; // 200 traffic cars
// The sign also picks the heading: -6 and -3 get a yaw of 0, 3 and 6 get 180.
constexpr float kLaneX[kLanes] = {-6, -3, 3, 6};
constexpr float kFirstCarZ = 15;
// Car i stands at z = 15 + 6 * i, so a lane runs from 15 to 309 (i = 49).
constexpr float kCarSpacing = 6;

} // namespace

BundledGame::BundledGame() {
    // The registry is filled before loadContent, which reads the content against it.
    scenedata::registerEngineComponents(registry_);
    scenedata::registerPackageComponents(registry_);
    game::registerGameComponents(registry_);
    auto result = scenedata::loadContent(CARCRASH_CONTENT_DIR, registry_);
    if (!result.content) {
        // Only the first fault is kept; the fixed text covers a refusal that lists none.
        error_ = result.faults.empty() ? "content refused" : result.faults.front().text();
    }
    content_ = std::move(result.content);
}

std::unique_ptr<engine::Engine> startSehir(const std::shared_ptr<const scenedata::Content>& c) {
    game::resetSharedStatics();
    auto e = std::make_unique<engine::Engine>();
    scenedata::install(c, *e);
    e->addService<ads::AdsSdk>();
    if (!e->scenes().loadScene("Sehir")) {
        throw std::runtime_error("the build has no scene Sehir");
    }
    e->run(3); // the swap, then the level's first frames
    // Looked up only after the run, as the scene swap happens in its frames.
    engine::GameObject* mute = e->scenes().activeScene().find("Canvas/Mute");
    engine::Button* button = mute != nullptr ? mute->getComponent<engine::Button>() : nullptr;
    if (button == nullptr || !button->click()) {
        throw std::runtime_error("no clickable button at Canvas/Mute");
    }
    engine::GameObject* radio = e->scenes().activeScene().find("Radio");
    auto* music = radio != nullptr ? radio->getComponent<engine::AudioSource>() : nullptr;
    if (music == nullptr || !music->isPlaying()) {
        throw std::runtime_error("the radio does not play after un-muting");
    }
    return e;
}

std::unique_ptr<engine::Engine>
startSehirWithTraffic(const std::shared_ptr<const scenedata::Content>& c) {
    auto e = startSehir(c);
    const engine::TemplateRef traffic = c->findTemplate("TrafficCar");
    if (!traffic) {
        throw std::runtime_error("the content has no template TrafficCar");
    }
    for (int lane = 0; lane < kLanes; ++lane) {
        // Left lanes drive away from the player, right lanes towards it.
        const auto rotation = engine::Quaternion::euler(0, kLaneX[lane] < 0 ? 0 : 180, 0);
        for (int i = 0; i < kCarsPerLane; ++i) {
            // No frame runs after this, so the caller's first frame is also the first with these
            // cars.
            e->instantiate(*traffic,
                           {kLaneX[lane], 0, kFirstCarZ + kCarSpacing * static_cast<float>(i)},
                           rotation);
        }
    }
    return e;
}

} // namespace bench
