#pragma once

#include "platform/engine/Assets.hpp"
#include "platform/engine/AudioPlaybacks.hpp"
#include "platform/engine/Event.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Lifecycle.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ObjectTemplate.hpp"
#include "platform/engine/PhysicsWorld.hpp"
#include "platform/engine/Platform.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/Renderables.hpp"
#include "platform/engine/ReportedFaults.hpp"
#include "platform/engine/RoutineScheduler.hpp"
#include "platform/engine/SceneManager.hpp"
#include "platform/engine/Service.hpp"
#include "platform/engine/StoredSettings.hpp"
#include "platform/engine/Time.hpp"

#include <cassert>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;

struct EngineConfig {
    std::uint64_t seed = 0;
    RuntimePlatform platform = RuntimePlatform::Android;
    double realStep = 1.0 / 60.0; ///< seconds of real time per frame of the headless clock
    /// The stored settings' file; empty keeps them in memory only. The program passes
    /// StoredSettings::defaultPath() unless told otherwise.
    std::filesystem::path settingsFile;
};

/// One world: time, input, scenes, routines, log, random generator, assets and the package
/// services. There are no hidden globals: several engines may live in one process.
///
/// One frame (`step`), in this order:
///  1. the clock advances; input for the frame is applied;
///  2. fixed physics steps, 0.02 s of scaled time each, as many as the scaled time covers:
///     `fixedStep` handlers, then the physics step with its trigger enter / stay / exit and
///     its contacts after it (see PhysicsWorld);
///  3. `onFirstFrame` of the components that have not had it (queued in an earlier frame);
///  4. `everyFrame`;
///  5. routines that are due;
///  6. package work (services' `update`, where ads callbacks are delivered);
///  7. audio playback advances (unscaled time), see AudioPlaybacks;
///  8. end of frame: pending destroys, then a pending scene change.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// Runs one frame.
    void step();
    /// Runs `frames` frames, fewer when the program is asked to stop (StopRequest.hpp).
    void run(int frames);
    /// Runs frames until at least `realSeconds` of real time have passed, or the program is
    /// asked to stop.
    void runFor(double realSeconds);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Assets& assets() { return assets_; }
    StoredSettings& settings() { return settings_; }
    SceneManager& scenes() { return scenes_; }
    const SceneManager& scenes() const { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    PhysicsWorld& physics() { return physics_; }
    /// What a renderer draws: the mesh renderers, particle systems, cameras and lights that
    /// are active and enabled.
    Renderables& renderables() { return renderables_; }
    const Renderables& renderables() const { return renderables_; }
    /// Which component has logged which configuration fault (see Component::reportFault).
    ReportedFaults& reportedFaults() { return reportedFaults_; }
    /// The audio sources that are playing, advanced in phase 7 of each frame.
    AudioPlaybacks& audio() { return audio_; }
    const AudioPlaybacks& audio() const { return audio_; }
    /// The lifecycle of this engine's objects and components. GameObject, Component and the
    /// scene manager report to it; game code uses their operations instead.
    Lifecycle& lifecycle() { return lifecycle_; }
    RuntimePlatform platform() const { return platform_; }
    /// Whether the game runs as an iOS player.
    bool isIosPlayer() const { return platform_ == RuntimePlatform::IPhonePlayer; }

    /// Creates a live root object in the active scene.
    GameObject& createObject(std::string name);
    /// Makes an instance of `templ` at a world position and rotation, as a root object of the
    /// active scene. Its components' `onCreation` and `onEnable` run before this returns.
    /// Instantiations nested (from those hooks) deeper than kMaxInstantiationDepth are a
    /// fault of the content, a template that places itself: one error is logged, and it and
    /// every further instantiation until the outermost one returns give an empty object that
    /// is destroyed at once.
    GameObject& instantiate(const ObjectTemplate& templ, Vector3 position, Quaternion rotation);
    static constexpr int kMaxInstantiationDepth = 32;
    /// Destroys the object: absent at once (references test false, tag lookups skip it), torn
    /// down at the end of the frame.
    void destroy(GameObject& object);

    /// An active object with that tag, or null. Costs in proportion to the objects that carry
    /// the tag, not to the size of the scene. Valid only during this call.
    GameObject* findWithTag(std::string_view tag) const;

    /// Package services, one per type.
    template <class S, class... Args> S& addService(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        serviceIndex_[std::type_index(typeid(S))] = s.get();
        services_.push_back(std::move(s));
        return ref;
    }
    template <class S> S* findService() const {
        const auto it = serviceIndex_.find(std::type_index(typeid(S)));
        return it == serviceIndex_.end() ? nullptr : static_cast<S*>(it->second);
    }
    template <class S> S& service() const {
        S* s = findService<S>();
        assert(s != nullptr && "service not installed");
        return *s;
    }

    /// Raised at each fixed physics step, before the bodies move and collisions are detected,
    /// with the step's length in seconds of scaled game time. Packages that drive bodies
    /// (vehicles) set their forces here.
    Event<double>& fixedStep() { return fixedStep_; }
    /// Raised once at the very end of each frame, after its destroys and any scene change:
    /// the world is as the next frame will find it. For observers outside the game (the
    /// program's narration and recordings, a window); a handler reads the world and changes
    /// nothing.
    Event<>& frameEnded() { return frameEnded_; }

    /// Number of live objects (for tests and benchmarks).
    std::size_t objectCount() const { return lifecycle_.objectCount(); }

private:
    void runFixedSteps();
    void endOfFrame();

    Time time_;
    Log log_;
    ReportedFaults reportedFaults_;
    Random random_;
    Input input_;
    Assets assets_;
    StoredSettings settings_;
    RuntimePlatform platform_;
    std::vector<std::unique_ptr<Service>> services_;
    std::unordered_map<std::type_index, Service*> serviceIndex_;
    RoutineScheduler routines_;
    PhysicsWorld physics_;
    Renderables renderables_;
    Event<double> fixedStep_;
    Event<> frameEnded_;
    AudioPlaybacks audio_;
    // Fixed steps run so far, counted from a moment of game time: they cover that many steps.
    double fixedOrigin_ = 0;
    std::uint64_t fixedSteps_ = 0;
    Lifecycle lifecycle_;
    int instantiationDepth_ = 0;
    bool instantiationStopped_ = false; // until the outermost instantiation returns
    SceneManager scenes_;               // last: its scene's objects go before everything they use
};

} // namespace engine
