/*
 * Drives one world frame by frame and makes and destroys its objects. Each step advances the clock
 * first, because the fixed steps, services and audio read it, and raises the end event only after
 * destroys and scene changes. New objects are handed to the lifecycle, which also carries out
 * their destruction.
 */
#include "platform/engine/Engine.hpp"

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/StopRequest.hpp"

#include <algorithm>

namespace engine {

Engine::Engine(EngineConfig config)
    : random_(config.seed), settings_(config.settingsFile, log_), platform_(config.platform),
      routines_(time_, log_), lifecycle_(*this), scenes_(*this) {
    time_.setRealStep(config.realStep);
    log_.setStamp([this](LogEntry& e) {
        e.frame = time_.frameCount();
        e.time = time_.time();
    });
}

Engine::~Engine() {
    // Objects are torn down here, while every member they may use still exists.
    scenes_.unloadAll();
    lifecycle_.tearDownPending();
}

void Engine::step() {
    time_.beginFrame();
    routines_.beginFrame();
    input_.beginFrame();
    runFixedSteps();
    lifecycle_.runFirstFrames();
    lifecycle_.runEveryFrame();
    routines_.resumeDue();
    for (const auto& service : services_) {
        service->update(*this, time_.unscaledDeltaTime());
    }
    audio_.advance(time_.unscaledDeltaTime());
    endOfFrame();
    frameEnded_.raise();
}

void Engine::run(int frames) {
    for (int i = 0; i < frames && !stopRequested(); ++i) {
        step();
    }
}

void Engine::runFor(double realSeconds) {
    const double start = time_.realTime();
    while (!hasPassed(time_.realTime() - start, realSeconds) && !stopRequested()) {
        step();
    }
}

GameObject& Engine::createObject(std::string name) {
    return lifecycle_.adoptRoot(GameObject::make(*this, std::move(name)));
}

GameObject& Engine::instantiate(const ObjectTemplate& templ, Vector3 position,
                                Quaternion rotation) {
    auto root = GameObject::make(*this, templ.name());
    // The depth counts instantiations still running, so with a limit of 32 the 33rd nested one is
    // refused; the flag then keeps refusing without a second error.
    if (instantiationStopped_ || instantiationDepth_ >= kMaxInstantiationDepth) {
        if (!instantiationStopped_) {
            log_.error("Instantiating template '" + templ.name() + "' nested deeper than " +
                       std::to_string(kMaxInstantiationDepth) +
                       " instantiations (a template that places itself?); stopped");
        }
        instantiationStopped_ = true;
        GameObject& empty = lifecycle_.adoptRoot(std::move(root));
        destroy(empty);
        return empty;
    }
    ++instantiationDepth_;
    templ.build(*root);
    // Placed before adoption, so that onCreation and onEnable already see the final position; a
    // root has no parent, so local is world.
    root->setLocalPosition(position);
    root->setLocalRotation(rotation);
    GameObject& made = lifecycle_.adoptRoot(std::move(root));
    if (--instantiationDepth_ == 0) {
        instantiationStopped_ = false;
    }
    return made;
}

void Engine::destroy(GameObject& object) {
    lifecycle_.destroy(object);
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    return lifecycle_.findWithTag(tag);
}

void Engine::runFixedSteps() {
    // A long frame runs at most this many steps, so a stall cannot snowball.
    constexpr int kMaxStepsPerFrame = 8;
    constexpr double kStep = Time::fixedDeltaTime();
    int steps = 0;
    // A step's end is count times length, not a running sum, so rounding does not build up. With
    // game time at 0.0167 no step runs, at 0.0333 the first (0.02), at 0.05 the second (0.04).
    while (steps < kMaxStepsPerFrame &&
           hasPassed(time_.time() - fixedOrigin_, static_cast<double>(fixedSteps_ + 1) * kStep)) {
        ++fixedSteps_;
        ++steps;
        fixedStep_.raise(kStep);
        physics_.step();
    }
    if (steps == kMaxStepsPerFrame) {
        // With 0.5 s owed, 8 steps cover 0.16 s and the other 0.34 s are dropped by counting
        // afresh from now.
        fixedOrigin_ = time_.time(); // the time the skipped steps stood for is dropped
        fixedSteps_ = 0;
    }
}

void Engine::endOfFrame() {
    lifecycle_.tearDownPending();
    scenes_.endOfFrame();
    // A scene change may leave objects to tear down; they go in this frame, before frameEnded is
    // raised.
    lifecycle_.tearDownPending();
}

} // namespace engine
