#pragma once

#include "platform/engine/Colour.hpp"
#include "platform/engine/Component.hpp"

#include <cstddef>
#include <cstdint>
#include <deque>

namespace engine {

class Time;

/// A headless particle system: particles are counted with their birth times; a renderer draws
/// them from their ages and the look fields below. While emitting it gives birth to `emissionRate`
/// particles per second, evenly spaced (the first one 1 / emissionRate seconds after `play`), and
/// each particle lives `lifetime` seconds. It is simulated in seconds of scaled game time, in
/// `everyFrame`. Deactivating, disabling or destroying its object clears it (no emission, no
/// particles). At most kMaxParticles live at once: a birth that finds the system full does not
/// happen, so its memory stays bounded whatever the rate.
class ParticleSystem : public Component {
public:
    std::string_view typeName() const override { return "ParticleSystem"; }

    /// The most particles alive at once.
    static constexpr std::size_t kMaxParticles = 10000;
    /// The largest emission rate content may give, particles per second; a larger one set in
    /// code emits at this rate.
    static constexpr float kMaxEmissionRate = 10000;
    /// The longest lifetime and duration content may give, in seconds (a day).
    static constexpr float kMaxSeconds = 24 * 3600;

    // Configured values.

    /// Particles per second while emitting; 0 or less emits none.
    float emissionRate = 10;
    /// Seconds each particle lives; 0 or less and particles die at birth.
    float lifetime = 5;
    /// Starts emitting each time the system is enabled (its object activated, say). A `stop`
    /// that reaches the system before its first enable (from a component created with it, on
    /// the same template) cancels that first start, as stopping an effect at creation means.
    bool playOnAwake = true;
    /// Emits until stopped; otherwise emission ends `duration` seconds after `play`.
    bool looping = true;
    /// Seconds of emission after `play` when not looping.
    float duration = 5;
    /// How a renderer shows a particle: its colour at birth (it fades out over the second half of
    /// its life), its size at birth in world units (it grows to twice that), and how fast it rises,
    /// in world units per second.
    Colour colour = Colour::white();
    float size = 0.4f;
    float speed = 1;

    // Operations.

    /// Starts emission (anew, when it had ended) on this system and on every particle system
    /// of this object's descendants that is active and enabled; one already emitting goes
    /// on. Particles still alive stay.
    void play();
    /// Ends emission on this system and on those of all descendants; the particles already
    /// emitted live out their lifetimes.
    void stop();

    bool isEmitting() const { return emitting_; }
    /// Emitting, or some particle is still alive.
    bool isAlive() const { return emitting_ || !births_.empty(); }
    /// Particles alive now.
    std::size_t particleCount() const { return births_.size(); }
    /// Calls `f(age, birth)` for each live particle, oldest first: its age and its birth time,
    /// in seconds of scaled game time (the birth counted from the system's creation).
    template <class F> void forEachParticle(F&& f) const {
        for (const double birth : births_) {
            f(clock_ - birth, birth);
        }
    }

protected:
    void onEnable() override;
    void onDisable() override;
    void everyFrame() override;

private:
    friend class Renderables;
    void startEmission();
    void emitUntil(double clock);

    // The engine's clock, kept at enable: an idle system's frame then reads nothing but itself.
    const Time* clockSource_ = nullptr;
    int renderSlot_ = -1;       // place in the engine's Renderables while listed
    double clock_ = 0;          // seconds of scaled game time simulated since creation
    double emissionStart_ = 0;  // `clock_` at the last play
    std::int64_t emitted_ = 0;  // particles born since the last play
    std::deque<double> births_; // birth times of the live particles, oldest first
    bool emitting_ = false;
    bool enabledOnce_ = false;
    bool firstStartCancelled_ = false;
};

} // namespace engine
