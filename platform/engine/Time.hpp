#pragma once

#include <cstdint>

namespace engine {

/// The engine's clock. Game time is scaled by the global time scale; real time is not.
/// The headless clock advances a fixed real step every frame, so runs are repeatable.
class Time {
public:
    /// Seconds of scaled game time since the previous frame.
    float deltaTime() const { return static_cast<float>(delta_); }
    /// Seconds of scaled game time since the engine started (not since the scene loaded).
    double time() const { return time_; }
    /// Seconds of real time since the previous frame.
    double unscaledDeltaTime() const { return realStep_; }
    /// Seconds of real time since the engine started.
    double realTime() const { return realTime_; }
    /// The global time scale: 1 is normal speed. Outlives scene changes.
    float timeScale() const { return scale_; }
    /// Sets the time scale from the next frame on; negative values count as 0.
    void setTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }
    /// The fixed physics step, in seconds of scaled game time.
    static constexpr double fixedDeltaTime() { return 0.02; }
    /// Number of the current frame; 0 before the first frame.
    std::uint64_t frameCount() const { return frame_; }

    void setRealStep(double seconds) { realStep_ = seconds; }
    double realStep() const { return realStep_; }

    /// Advances the clock to the next frame. Called by the engine only.
    void beginFrame();

private:
    double realStep_ = 1.0 / 60.0;
    double delta_ = 0;
    double time_ = 0;
    double realTime_ = 0;
    float scale_ = 1;
    std::uint64_t frame_ = 0;
};

} // namespace engine
