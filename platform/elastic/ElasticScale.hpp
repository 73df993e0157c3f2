#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

#include <string_view>

namespace elastic {

/// Pops its object in and out: scales the object's own local scale (its base scale, taken at
/// creation) by a springy wobble and by a growth progress in 0..1.
///
///     local scale = base scale x wobble(t) x progress
///     wobble(t)   = max(0, 1 + wobbleAmplitude x e^(-wobbleDamping x t)
///                                 x cos(2 pi x wobbleFrequency x t))
///
/// where t is the scaled game time since the last `grow` or `shrink`. The wobble starts at
/// 1 + wobbleAmplitude and settles to 1; it counts as settled once its swing
/// wobbleAmplitude x e^(-wobbleDamping x t) is below 0.001 (never without damping).
///
/// The progress is 1 at creation, and 0 whenever the component finds its base scale at zero
/// (all three axes; at creation and at each `grow` or `shrink`), so an object made at zero
/// scale never shows.
///
/// The component is idle until the first `grow` or `shrink`: it switches itself off at
/// creation and leaves the scale alone. Each call sets the direction at once (the later call
/// wins: nothing is queued), restarts the wobble and switches the component on; the scale
/// changes from the next every-frame call on. Every frame while on, the progress moves towards
/// the end of its direction at `rate` per second of scaled game time. A shrink that reaches 0
/// leaves the object at zero scale and switches the component off. A grow that reaches 1 goes on
/// wobbling until the wobble has settled, then leaves the object at its base scale and switches
/// the component off.
class ElasticScale : public engine::Component {
public:
    std::string_view typeName() const override { return "ElasticScale"; }

    // Configured.
    /// Progress per second of scaled game time; 1 makes a full grow or shrink last one second.
    /// Zero or less holds the progress where it is.
    float rate = 1;
    /// The wobble's first overshoot, as a fraction of the base scale.
    float wobbleAmplitude = 0.2f;
    /// Swings of the wobble per second of scaled game time.
    float wobbleFrequency = 3;
    /// How fast the wobble dies down, per second of scaled game time; zero or less does not
    /// damp it, so it never settles.
    float wobbleDamping = 6;

    /// Sets the direction to growing; with `restart` the progress first goes back to 0.
    void grow(bool restart);
    /// Sets the direction to shrinking.
    void shrink();

    /// Growth progress, 0 (nothing) to 1 (full size).
    float progress() const { return static_cast<float>(progress_); }
    /// True when the direction is growing, false when shrinking.
    bool growing() const { return growing_; }

protected:
    void onCreation() override;
    void everyFrame() override;

private:
    void start(bool growing);
    float swing() const;
    float wobble() const;
    bool wobbleSettled() const;
    bool baseIsZero() const { return base_ == engine::Vector3{}; }

    engine::Vector3 base_{1, 1, 1};
    double progress_ = 1;
    bool growing_ = true;
    double wobbleTime_ = 0; // seconds of scaled game time since the last grow or shrink
};

} // namespace elastic
