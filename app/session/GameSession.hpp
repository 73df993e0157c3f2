#pragma once

#include "platform/ads/AdsSdkConfig.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Event.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/scenedata/Diagnostic.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct SessionOptions {
    std::filesystem::path contentDir;
    std::uint64_t seed = 0;
    engine::RuntimePlatform platform = engine::RuntimePlatform::Android;
    std::filesystem::path settingsFile;
    int fps = 60;
    ads::AdsSdkConfig ads;
    /// Where every engine of the session is heard (the sound card); null for silence, which
    /// keeps a headless run as it always was.
    std::shared_ptr<engine::AudioOutput> sound;
    /// Gets one line for each event of the ads SDK, which writes nothing into the game's log;
    /// empty for none.
    std::function<void(const std::string&)> adsTrace;
};

/// One run of the game on a content folder: the content is read and checked once; an engine is
/// started on it with the garage scene loaded. `restart` throws the engine away and starts a
/// new one with the same content and the same settings file, as closing and opening the game.
class GameSession {
public:
    ~GameSession();

    /// Reads the content and starts the game; null, with every fault of the content in
    /// `faults`, when the content is refused.
    static std::unique_ptr<GameSession> start(SessionOptions options,
                                              std::vector<scenedata::Diagnostic>& faults);
    /// What `check` found: the faults, which refuse the content, and the warnings, which do
    /// not.
    struct CheckReport {
        std::vector<scenedata::Diagnostic> faults;
        std::vector<scenedata::Diagnostic> warnings;
    };
    /// Only checks the content: every fault of its files and, when they have none, whether
    /// its scenes agree with each other (the garage's carousel and the levels' car spawners,
    /// the level pictures and the build list) and whether its pictures and clips can be used
    /// (see MediaCheck).
    static CheckReport check(const std::filesystem::path& contentDir);

    engine::Engine& engine() { return *engine_; }
    /// Where the session is heard; null when it is silent.
    const std::shared_ptr<engine::AudioOutput>& sound() const { return options_.sound; }
    void restart();
    /// Calls `handler` with the new engine after every restart (before its first frame), so
    /// that sinks and frame handlers can be attached to it, for as long as the connection
    /// lives.
    engine::Connection onRestart(std::function<void(engine::Engine&)> handler) {
        return restarted_.connect(std::move(handler));
    }

    /// Why a frontend holds the game still, as a phone does an app under a full-screen ad.
    enum class HoldReason : unsigned {
        /// An interstitial covers the game (only while `setHeldUnderAds` is on).
        Ad = 1u << 0,
        /// The player paused the game.
        Paused = 1u << 1,
    };
    /// Holds the game still for `reason`, or lets go of that reason; the game is held while any
    /// reason holds it.
    void hold(HoldReason reason, bool on);
    /// Whether an ad on screen holds the game still: on in the window (and in the replay of a
    /// window session), off in headless commands, which keep stepping under an ad.
    void setHeldUnderAds(bool on) { heldUnderAds_ = on; }
    /// Whether the game is held still now, and why (a HoldReason bit mask; 0 when it is not).
    unsigned heldFor() const;
    bool held() const { return heldFor() != 0; }
    /// One frame of `seconds` of real time as a frontend steps it: an engine frame; or, while
    /// the game is held, no frame at all: only the ads SDK's clock moves on (its callbacks come
    /// and its close button works), so nothing of the game happens unseen. The sound output is
    /// suspended while the game is held or an ad covers it, in every command.
    void step(double seconds);

    /// Build index of the garage, the scene the game opens with.
    static constexpr int garageBuildIndex = 0;
    /// Whether the garage is the active scene.
    bool inGarage();
    /// The player's car: the one on display in the garage or the one the level placed; null
    /// when there is none (between scenes, or content without one).
    engine::GameObject* playerCar();

    /// The live object at `path` in the active scene; null with `error` naming the path and
    /// the scene.
    engine::GameObject* object(const std::string& path, std::string& error);
    /// The first component of kind T on the object at `path`; null with `error` saying why
    /// (`lacking` when the object has none).
    template <class T>
    T* componentAt(const std::string& path, std::string& error, std::string_view lacking) {
        engine::GameObject* o = object(path, error);
        T* c = o != nullptr ? o->getComponent<T>() : nullptr;
        if (o != nullptr && c == nullptr) {
            error = lacking;
        }
        return c;
    }
    /// As above; "no <what> there" when the object has none.
    template <class T>
    T* componentAt(const std::string& path, const char* what, std::string& error) {
        return componentAt<T>(path, error, std::string("no ") + what + " there");
    }
    /// The component named by "COMPONENT.FIELD" on the object at `path`, with the field's name
    /// in `field`; null with `error` saying why.
    engine::Component* fieldOwner(const std::string& path, const std::string& componentDotField,
                                  std::string& field, std::string& error);

    /// The component of that registered kind on `object`, or null.
    engine::Component* findComponent(const engine::GameObject& object, std::string_view kind) const;
    /// A configured field's value as text, or nothing with `error` set.
    std::optional<std::string> fieldText(engine::Component& component, std::string_view field,
                                         std::string& error) const;
    /// What "COMPONENT.FIELD" shows now on the object at `path`: a configured field, or one of
    /// the values that play changes (`Transform.position`, an animator's state and parameters:
    /// see LiveValues). Nothing with `error` set; `unknownName` then tells a name that the
    /// component (or Transform) lacks from a missing object or component.
    std::optional<std::string> valueText(const std::string& path,
                                         const std::string& componentDotField, std::string& error,
                                         bool& unknownName);
    /// Sets a configured field from text, as an authoring edit (the component's on-edit runs).
    bool setField(engine::Component& component, std::string_view field, std::string_view value,
                  std::string& error);

private:
    struct Content;
    GameSession(SessionOptions options, std::unique_ptr<Content> content);
    void boot();
    // Suspends the sound while the game is held or an ad covers it.
    void holdSound();

    SessionOptions options_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<engine::Engine> engine_;
    engine::Event<engine::Engine&> restarted_;
    engine::Connection soundHold_; // on the engine's frame end
    unsigned holds_ = 0;           // HoldReason bits set by `hold`
    bool heldUnderAds_ = false;
};

} // namespace app
