/*
 * Keeps the birth times of particles on a clock that advances by the engine's frame time. play and
 * stop act on the object's whole subtree, while enabling and disabling act on one system. Each
 * frame advances the clock, adds the births that have come due and then drops those older than the
 * lifetime.
 */
#include "platform/engine/ParticleSystem.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <class F> void visitSystems(const GameObject& object, F& action) {
    // A destroyed object hides its whole subtree from the walk.
    if (object.isDestroyed()) {
        return;
    }
    for (const auto& c : object.components()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(c.get())) {
            action(*system);
        }
    }
    for (const auto& child : object.children()) {
        visitSystems(*child, action);
    }
}

/// Calls `action` on `self` and on the systems of its object's descendants.
template <class F> void forSubtree(ParticleSystem& self, F action) {
    action(self);
    for (const auto& child : self.gameObject().children()) {
        visitSystems(*child, action);
    }
}

} // namespace

void ParticleSystem::play() {
    forSubtree(*this, [](ParticleSystem& s) {
        if (s.isActiveAndEnabled() && !s.isEmitting()) {
            s.startEmission();
        }
    });
}

void ParticleSystem::stop() {
    forSubtree(*this, [](ParticleSystem& s) {
        s.emitting_ = false;
        // Stopping a system that was never enabled cancels the automatic start at its first
        // enable; onEnable then clears the mark, so later enables start again.
        s.firstStartCancelled_ = s.firstStartCancelled_ || !s.enabledOnce_;
    });
}

void ParticleSystem::onEnable() {
    engine().renderables().add(*this);
    clockSource_ = &engine().time();
    if (playOnAwake && !firstStartCancelled_) {
        startEmission();
    }
    enabledOnce_ = true;
    firstStartCancelled_ = false;
}

void ParticleSystem::onDisable() {
    engine().renderables().remove(*this);
    emitting_ = false;
    births_.clear();
}

void ParticleSystem::everyFrame() {
    clock_ += clockSource_->deltaTime();
    if (emitting_) {
        emitUntil(clock_);
    }
    // Births are appended in time order and share one lifetime, so the expired ones are all at the
    // front.
    while (!births_.empty() && clock_ - births_.front() >= lifetime) {
        births_.pop_front();
    }
}

void ParticleSystem::startEmission() {
    emitting_ = true;
    emissionStart_ = clock_;
    emitted_ = 0;
}

void ParticleSystem::emitUntil(double clock) {
    double elapsed = clock - emissionStart_;
    // Capping elapsed still lets the last births through: at rate 10 and duration 1, a frame
    // ending at 1.05 brings the total to 10.
    if (!looping && elapsed >= duration) {
        elapsed = duration;
        emitting_ = false;
    }
    if (!(emissionRate > 0)) {
        return;
    }
    const double rate = std::min(emissionRate, kMaxEmissionRate);
    // The tolerance keeps a birth that falls exactly on this frame from slipping to the next.
    const auto due = static_cast<std::int64_t>(std::floor(rate * elapsed + 1e-9));
    // Births that could not find room in a full system are skipped, not made.
    const auto room = static_cast<std::int64_t>(kMaxParticles - births_.size());
    // Moving the counter forward drops the oldest missing births: with none emitted, 50 due and
    // room for 20, it jumps to 30 and the latest 20 are made.
    emitted_ = std::max(emitted_, due - room);
    for (; emitted_ < due; ++emitted_) {
        // Births get their exact times, not the frame's: at rate 10 the first three fall 0.1, 0.2
        // and 0.3 after the start, however long the frame was.
        births_.push_back(emissionStart_ + static_cast<double>(emitted_ + 1) / rate);
    }
}

} // namespace engine
