#pragma once

#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "support/Frames.hpp"

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace music_testing {

/// Quarter-second frames keep every playback position exact: a one-second clip started in
/// frame n ends in the audio phase of frame n + 3.
using testing_support::quarterSecondFrames;

/// A playback that began: its clip and the frame in which it began.
struct Start {
    std::string clip;
    std::uint64_t frame = 0;
    bool operator==(const Start&) const = default;
};
inline void PrintTo(const Start& s, std::ostream* os) {
    *os << s.clip << "@" << s.frame;
}

/// Runs `frames` frames and returns the playbacks of `source` that began in them: a playback
/// one frame's step into its clip after a frame began in it (a restart of the same clip
/// counts too).
inline std::vector<Start> listen(engine::Engine& e, const engine::AudioSource& source, int frames) {
    std::vector<Start> starts;
    for (int i = 0; i < frames; ++i) {
        e.step();
        if (source.playingClip() != nullptr && source.time() == e.time().realStep()) {
            starts.push_back({source.playingClip()->name, e.time().frameCount()});
        }
    }
    return starts;
}

inline std::vector<std::string> clipNames(const std::vector<Start>& starts) {
    std::vector<std::string> names;
    for (const auto& s : starts) {
        names.push_back(s.clip);
    }
    return names;
}

/// Each frame, takes one draw from the engine's generator and one from a twin generator with
/// the same seed: they agree as long as the code under test draws only the results queued
/// before the frame. Tells whether a routine ran more passes in a frame than queued for.
class DrawWatch {
public:
    DrawWatch(engine::Engine& e, std::uint64_t seed) : e_(e), twin_(seed) {}
    /// Runs `frames` frames, queueing `perFrame` before each; false as soon as the engine's
    /// generator has been used beyond them.
    bool runQueued(int frames, std::initializer_list<int> perFrame) {
        for (int i = 0; i < frames; ++i) {
            e_.random().queueResults(perFrame);
            e_.step();
            if (e_.random().range(0, 1 << 30) != twin_.range(0, 1 << 30)) {
                return false;
            }
        }
        return true;
    }

private:
    engine::Engine& e_;
    engine::Random twin_;
};

} // namespace music_testing
