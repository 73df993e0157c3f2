#pragma once

#include <cstdint>

namespace engine {

/// Seconds are doubles built from frame steps such as 1/60 s, which binary cannot hold
/// exactly: 1,500 steps of 1/60 s make 24.99999999999986 s. This is the one rule for "has
/// this much time passed", used by everything in the engine and its packages that waits (clip
/// ends, routine waits, fixed steps, animations, the ads SDK's latencies): `elapsed` covers
/// `duration` when it falls short by less than this resolution, so a 25 s clip played at
/// 1/60 s frames ends on frame 1,500.
inline constexpr double kTimeResolution = 1e-9;

/// True when `elapsed` seconds cover `duration` seconds; also when a clock at `elapsed` has
/// reached the moment `duration`.
constexpr bool hasPassed(double elapsed, double duration) {
    return elapsed + kTimeResolution >= duration;
}
/// The latest moment that a clock at `now` has reached, for queues ordered by moment.
constexpr double reachedBy(double now) {
    return now + kTimeResolution;
}

/// The engine's clock. Game time is scaled by the global time scale; real time is not.
/// The headless clock advances a fixed real step every frame, so runs are repeatable. It
/// counts frames and derives its seconds from the count, so they do not drift.
class Time {
public:
    /// Seconds of scaled game time since the previous frame.
    float deltaTime() const { return static_cast<float>(delta_); }
    /// The same, in double precision, for sums of frames that must not drift.
    double deltaSeconds() const { return delta_; }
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

    /// Sets the real step from the next frame on.
    void setRealStep(double seconds) { realStep_ = seconds; }
    double realStep() const { return realStep_; }

    /// Advances the clock to the next frame. Called by the engine only.
    void beginFrame();

private:
    double realStep_ = 1.0 / 60.0;
    float scale_ = 1;
    std::uint64_t frame_ = 0;
    // The seconds of the frames since the step or the scale last changed are their count
    // times the step, added to where that run of frames began.
    std::uint64_t runFrames_ = 0;
    double runRealStep_ = 0;
    double runStartTime_ = 0;
    double runStartRealTime_ = 0;
    double delta_ = 0;
    double time_ = 0;
    double realTime_ = 0;
};

} // namespace engine
