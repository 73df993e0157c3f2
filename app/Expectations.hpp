#pragma once

#include "app/Arguments.hpp"
#include "app/CommandResult.hpp"
#include "app/CommandTable.hpp"
#include "app/GameSession.hpp"
#include "platform/engine/Log.hpp"

#include <span>
#include <string>
#include <vector>

namespace app {

/// The `expect` family of scenario commands: each checks one thing about the game as it is now,
/// or about the log lines written since the last expectation, and fails with "expected …, got
/// …". A log expectation uses up the lines up to its match (later ones stay for the next); any
/// other expectation that runs, held or not, starts the log afresh.
class Expectations {
public:
    using Kind = CommandSpec<CommandResult (Expectations::*)(Arguments&)>;

    explicit Expectations(GameSession& session) : session_(session) {}

    /// Keeps a log line for the log expectations.
    void record(const engine::LogEntry& entry) { recent_.push_back(entry); }
    /// Runs the expectation named by the first word (`expect` itself already read).
    CommandResult check(Arguments& args);

    /// How many expectations have held so far.
    int held() const { return held_; }

    /// Every kind of expectation, in the order help lists them.
    static std::span<const Kind> kinds();

private:
    CommandResult log(Arguments& a);
    CommandResult noLog(Arguments& a);
    CommandResult active(Arguments& a) { return activity(a, true); }
    CommandResult inactive(Arguments& a) { return activity(a, false); }
    CommandResult activity(Arguments& a, bool wanted);
    CommandResult scene(Arguments& a);
    CommandResult field(Arguments& a);
    CommandResult animator(Arguments& a);
    CommandResult position(Arguments& a) { return vector(a, false); }
    CommandResult scale(Arguments& a) { return vector(a, true); }
    CommandResult vector(Arguments& a, bool scale);
    CommandResult playing(Arguments& a);
    CommandResult notPlaying(Arguments& a);
    CommandResult speed(Arguments& a);
    CommandResult timescale(Arguments& a);

    GameSession& session_;
    std::vector<engine::LogEntry> recent_; // lines since the last expectation
    int held_ = 0;
};

} // namespace app
