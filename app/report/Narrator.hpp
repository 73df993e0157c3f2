#pragma once

#include "game/crash/RagdollYaratCs.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/Ref.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app {

/// Tells in plain words what the game shows without a line of its own: a car's crash and the
/// run end. It looks at the world after every frame and tells each once, when it happens.
class Narrator {
public:
    /// Receives each telling with the frame it happened in and its game time.
    using Sink = std::function<void(std::uint64_t frame, double time, const std::string& text)>;

    explicit Narrator(Sink sink) : sink_(std::move(sink)) {}

    /// Watches `engine` from now on (one engine at a time: a new one forgets the old).
    void watch(engine::Engine& engine);

private:
    void afterFrame(engine::Engine& engine);

    Sink sink_;
    std::vector<engine::Ref<game::RagdollYaratCs>> crashed_; // the crashes told
    enum class RunEnd { None, Appeared, Told };
    RunEnd runEnd_ = RunEnd::None;
    engine::Connection frames_; // last: ends first
};

} // namespace app
