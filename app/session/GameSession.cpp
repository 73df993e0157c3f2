/*
 * Loads content once and runs a succession of engines on it. start and restart both go through
 * boot, which builds an engine, installs the content, tells the restart handlers and opens the
 * garage; the content, the options and the holds outlive each engine. Frontends then drive frames
 * through step, which asks heldFor whether the game may move. The lookups by path and
 * COMPONENT.FIELD build on each other: each passes on the error text of the one that failed.
 */
#include "app/session/GameSession.hpp"

#include "app/session/Components.hpp"
#include "app/session/LiveValues.hpp"
#include "app/session/MediaCheck.hpp"
#include "game/ContentWiring.hpp"
#include "game/GameComponents.hpp"
#include "game/PlayerCar.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/scenedata/ContentLoader.hpp"
#include "platform/scenedata/Registry.hpp"

namespace app {

// Kept across restarts: boot installs the same data into each new engine, while the registry goes
// on serving fieldText, valueText and setField.
struct GameSession::Content {
    scenedata::Registry registry;
    std::shared_ptr<const scenedata::Content> data;
};

GameSession::GameSession(SessionOptions options, std::unique_ptr<Content> content)
    : options_(std::move(options)), content_(std::move(content)) {}

// Defined here, where Content is complete, because the header only declares it and a unique_ptr
// cannot delete an incomplete type.
GameSession::~GameSession() = default;

// Works on a registry of its own and starts no engine. The wiring and media checks need loaded
// content, so when loading is refused the report holds only the loader's findings.
GameSession::CheckReport GameSession::check(const std::filesystem::path& contentDir) {
    scenedata::Registry registry;
    registerAllComponents(registry);
    const auto loaded = scenedata::loadContent(contentDir, registry);
    CheckReport report{loaded.faults, loaded.warnings};
    if (loaded.content) {
        auto wiring = game::checkWiring(*loaded.content);
        report.faults = std::move(wiring.faults);
        report.warnings.insert(report.warnings.end(), wiring.warnings.begin(),
                               wiring.warnings.end());
        auto media = MediaCheck::of(*loaded.content, contentDir);
        report.faults.insert(report.faults.end(), media.faults.begin(), media.faults.end());
    }
    return report;
}

// Writes to faults only when the content is refused. The session returned has already run its
// first two frames.
std::unique_ptr<GameSession> GameSession::start(SessionOptions options,
                                                std::vector<scenedata::Diagnostic>& faults) {
    auto content = std::make_unique<Content>();
    registerAllComponents(content->registry);
    auto loaded = scenedata::loadContent(options.contentDir, content->registry);
    if (!loaded.content) {
        faults = std::move(loaded.faults);
        return nullptr;
    }
    content->data = std::move(loaded.content);
    std::unique_ptr<GameSession> session(new GameSession(std::move(options), std::move(content)));
    session->boot();
    return session;
}

void GameSession::boot() {
    engine::EngineConfig config;
    config.seed = options_.seed;
    config.platform = options_.platform;
    // The 1.0 forces floating division: at 60 fps the step is about 0.0167 s, where 1 / 60 in
    // integers would be 0.
    config.realStep = 1.0 / options_.fps;
    config.settingsFile = options_.settingsFile;
    // A new process starts with the shared statics at their first values.
    game::resetSharedStatics();
    engine_ = std::make_unique<engine::Engine>(config);
    scenedata::install(content_->data, *engine_);
    engine_->audio().setOutput(options_.sound);
    auto& sdk = engine_->addService<ads::AdsSdk>(options_.ads);
    if (options_.adsTrace) {
        sdk.setTrace(options_.adsTrace);
    }
    if (options_.sound != nullptr) {
        soundHold_ = engine_->frameEnded().connect([this] { holdSound(); });
    }
    // Raised before the garage loads, so handlers see the new engine's frames from the first one.
    // On the first boot nobody has connected yet, as start has not returned the session.
    restarted_.raise(*engine_);
    engine_->scenes().loadScene(garageBuildIndex);
    // The first scene swaps in at the end of the first frame and its components have their
    // first frame in the second: from then on the player sees the garage as it opens.
    engine_->run(2);
}

// The old engine is gone before boot creates the next. The holds stay as they were: a paused
// session is still paused afterwards, although boot runs its two frames directly on the engine
// regardless.
void GameSession::restart() {
    soundHold_.disconnect();
    engine_.reset();
    boot();
}

// Each reason has its own bit, so letting go of one leaves the others: with Ad (1) and Paused (2)
// both set, holds_ is 3, and releasing Paused gives 3 & ~2 = 1, still held.
void GameSession::hold(HoldReason reason, bool on) {
    const auto bit = static_cast<unsigned>(reason);
    holds_ = on ? holds_ | bit : holds_ & ~bit;
    holdSound();
}

// The ad bit is worked out on each call and not stored, so it lapses by itself once the SDK stops
// showing. With the player's pause in holds_, an ad on screen gives 2 | 1 = 3.
unsigned GameSession::heldFor() const {
    const auto* sdk = engine_->findService<ads::AdsSdk>();
    const bool ad = heldUnderAds_ && sdk != nullptr && sdk->isShowing();
    return holds_ | (ad ? static_cast<unsigned>(HoldReason::Ad) : 0u);
}

void GameSession::step(double seconds) {
    if (!held()) {
        engine_->time().setRealStep(seconds);
        engine_->step();
        return;
    }
    if (auto* sdk = engine_->findService<ads::AdsSdk>()) {
        sdk->advance(seconds);
    }
    // No engine frame ends while the game is held, so the frame-end handler from boot cannot do
    // this; advancing the SDK may just have closed the ad.
    holdSound();
}

void GameSession::holdSound() {
    if (options_.sound != nullptr) {
        const auto* sdk = engine_->findService<ads::AdsSdk>();
        // A showing ad silences the game even when heldUnderAds_ is off and the frames keep
        // stepping.
        options_.sound->suspend(held() || (sdk != nullptr && sdk->isShowing()));
    }
}

bool GameSession::inGarage() {
    return engine_->scenes().activeScene().buildIndex() == garageBuildIndex;
}

engine::GameObject* GameSession::playerCar() {
    return engine_->findWithTag(game::playerTag);
}

engine::GameObject* GameSession::object(const std::string& path, std::string& error) {
    engine::Scene& scene = engine_->scenes().activeScene();
    engine::GameObject* o = scene.find(path);
    if (o == nullptr) {
        error = "no object '" + path + "' in scene '" + scene.name() + "'";
    }
    return o;
}

namespace {

// Splits "COMPONENT.FIELD"; false with `error` set when it is not of that form.
bool splitField(const std::string& componentDotField, std::string& kind, std::string& field,
                std::string& error) {
    const auto dot = componentDotField.find('.');
    // Splits at the first dot, so "A.b.c" gives "A" and "b.c". Both sides must be non-empty: ".x"
    // has its dot at 0, and in "Light." the dot is at 5 and 5 + 1 is the size, 6.
    if (dot == std::string::npos || dot == 0 || dot + 1 == componentDotField.size()) {
        error = "expected COMPONENT.FIELD, got '" + componentDotField + "'";
        return false;
    }
    kind = componentDotField.substr(0, dot);
    field = componentDotField.substr(dot + 1);
    return true;
}

} // namespace

engine::Component* GameSession::fieldOwner(const std::string& path,
                                           const std::string& componentDotField, std::string& field,
                                           std::string& error) {
    engine::GameObject* o = object(path, error);
    std::string kind;
    // The order decides which error is reported: a missing object comes before a malformed field
    // name.
    if (o == nullptr || !splitField(componentDotField, kind, field, error)) {
        return nullptr;
    }
    engine::Component* c = findComponent(*o, kind);
    if (c == nullptr) {
        error = "object '" + path + "' has no component " + kind;
    }
    return c;
}

engine::Component* GameSession::findComponent(const engine::GameObject& object,
                                              std::string_view kind) const {
    for (const auto& c : object.components()) {
        // Matches the exact type name, so a base class's name does not find a derived component.
        // The first live match wins; destroyed components still in the list are passed over.
        if (!c->isDestroyed() && c->typeName() == kind) {
            return c.get();
        }
    }
    return nullptr;
}

std::optional<std::string> GameSession::fieldText(engine::Component& component,
                                                  std::string_view field,
                                                  std::string& error) const {
    const auto type = content_->registry.find(component.typeName());
    const scenedata::FieldInfo* info = type ? type->field(field) : nullptr;
    if (info == nullptr) {
        error = std::string(component.typeName()) + " has no field '" + std::string(field) + "'";
        return std::nullopt;
    }
    return info->show(component);
}

std::optional<std::string> GameSession::valueText(const std::string& path,
                                                  const std::string& componentDotField,
                                                  std::string& error, bool& unknownName) {
    unknownName = false;
    std::string kind, name;
    // Transform is answered before the component search. A name that does not split falls through
    // to fieldOwner, which reports it with unknownName still false.
    if (splitField(componentDotField, kind, name, error) && kind == "Transform") {
        const engine::GameObject* o = object(path, error);
        if (o == nullptr) {
            return std::nullopt;
        }
        auto value = LiveValues::transform(*o, name);
        if (!value) {
            unknownName = true;
            error = "Transform has no value '" + name + "' (" + LiveValues::transformNames() + ")";
        }
        return value;
    }
    engine::Component* c = fieldOwner(path, componentDotField, name, error);
    if (c == nullptr) {
        return std::nullopt;
    }
    if (const auto* animator = dynamic_cast<const engine::Animator*>(c)) {
        const auto type = content_->registry.find(c->typeName());
        // Configured fields win: the animator's live values are tried only for a name the registry
        // does not know as a field.
        if (type == nullptr || type->field(name) == nullptr) {
            auto value = LiveValues::animator(*animator, name);
            if (!value) {
                unknownName = true;
                error = "Animator has no field or value '" + name + "' (its fields, " +
                        LiveValues::animatorNames() + ")";
            }
            return value;
        }
    }
    auto value = fieldText(*c, name, error);
    // The component was found by now, so a missing value is put down to the name.
    unknownName = !value;
    return value;
}

bool GameSession::setField(engine::Component& component, std::string_view field,
                           std::string_view value, std::string& error) {
    const auto faults = content_->registry.setField(component, field, value, content_->data.get());
    if (faults.empty()) {
        return true;
    }
    // Clearing first drops the caller's old text, which would otherwise lead the list; two faults
    // read "first; second". On success error is left untouched.
    error.clear();
    for (const auto& f : faults) {
        error += (error.empty() ? "" : "; ") + f.message;
    }
    return false;
}

} // namespace app
