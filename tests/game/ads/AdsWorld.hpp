#pragma once

#include "game/ads/InterstitialAd.hpp"
#include "game/ads/VelmarAds.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ads_world {

using Lines = std::vector<std::string>;

/// SDK timing in which every answer comes at the next update: a request made during a frame is
/// answered in that frame's package step, a request made by a callback one frame later.
inline ads::AdsSdkConfig immediate() {
    ads::AdsSdkConfig config;
    config.initializeLatency = config.loadLatency = config.showStartLatency = config.adDuration = 0;
    return config;
}

inline engine::EngineConfig on(engine::RuntimePlatform platform) {
    engine::EngineConfig config;
    config.platform = platform;
    return config;
}

/// An engine with the ads SDK installed, and one journal of what happens, in order: the SDK's
/// requests and callbacks as it traces them ("request load(\"id\")", "callback onAdLoaded(...)")
/// and the game's log lines ("log Loading Ad: id"). Resets the shared run-end count.
class AdsWorld {
public:
    explicit AdsWorld(engine::RuntimePlatform platform = engine::RuntimePlatform::Android,
                      ads::AdsSdkConfig config = immediate())
        : e(on(platform)), sdk(e.addService<ads::AdsSdk>(std::move(config))) {
        game::VelmarAds::reklamSayisi = 0;
        sdk.setTrace([this](const std::string& line) { journal.push_back(line); });
        logSink = e.log().addSink(
            [this](const engine::LogEntry& entry) { journal.push_back("log " + entry.message); });
    }

    /// Sets the build list and loads its first scene; returns once it is live.
    void start(std::vector<engine::SceneDefinition> build) {
        e.scenes().setBuildList(std::move(build));
        e.scenes().loadScene(0);
        e.step();
    }

    /// The component of kind T on the active scene's object at `path`.
    template <class T> T& find(std::string_view path) {
        engine::GameObject* o = e.scenes().activeScene().find(path);
        T* c = o != nullptr ? o->getComponent<T>() : nullptr;
        if (c == nullptr) {
            throw std::logic_error("no such component at " + std::string(path));
        }
        return *c;
    }

    /// Initialises the SDK and loads `unitId` without a listener, then clears the journal.
    void ready(const std::string& unitId = "Interstitial_Android") {
        sdk.initialize("1234", true, nullptr);
        e.step();
        sdk.load(unitId, nullptr);
        e.step();
        journal.clear();
    }

    /// The journal's lines that start with `prefix` ("log ", "request ", "callback ").
    Lines lines(std::string_view prefix) const {
        Lines out;
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(out),
                     [prefix](const std::string& l) { return l.starts_with(prefix); });
        return out;
    }

    engine::Engine e;
    ads::AdsSdk& sdk;
    Lines journal;
    engine::Connection logSink; // last: ends before the journal it writes to
};

/// A scene whose object "Ads" carries an InterstitialAd, configured by `setUp` before its
/// creation, and whatever `more` adds to the scene.
inline engine::SceneDefinition
unitScene(std::string name, std::function<void(game::InterstitialAd&)> setUp = {},
          std::function<void(engine::SceneBuilder&, game::InterstitialAd&)> more = {}) {
    return {std::move(name), [setUp, more](engine::SceneBuilder& b) {
                auto& unit = b.addRoot("Ads").addComponent<game::InterstitialAd>();
                if (setUp) {
                    setUp(unit);
                }
                if (more) {
                    more(b, unit);
                }
            }};
}

/// A scene with nothing that takes part in ads.
inline engine::SceneDefinition emptyScene(std::string name) {
    return {std::move(name), [](engine::SceneBuilder& b) { b.addRoot("ground"); }};
}

} // namespace ads_world
