#pragma once

#include "app/console/CommandResult.hpp"
#include "app/console/CommandTable.hpp"
#include "app/input/Arguments.hpp"
#include "app/session/GameSession.hpp"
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
    void record(const engine::LogEntry& entry);
    /// Runs the expectation named by the first word (`expect` itself already read).
    CommandResult check(Arguments& args);
    /// `allow error "TEXT"`: one error line containing TEXT, written before or after, does not
    /// fail the scenario at its end.
    CommandResult allow(Arguments& args);
    /// Run after a scenario's last line: fails, naming each, when error lines were written that
    /// no log expectation matched and no `allow error` lets pass, so that a scenario cannot
    /// pass while the game reports errors.
    CommandResult finish();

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
    CommandResult absent(Arguments& a);
    CommandResult particles(Arguments& a);
    CommandResult ad(Arguments& a);
    CommandResult setting(Arguments& a);

    GameSession& session_;
    std::vector<engine::LogEntry> recent_;        // lines since the last expectation
    std::vector<engine::LogEntry> unnamedErrors_; // error lines no log expectation matched
    std::vector<std::string> allowed_;            // texts of `allow error` not used yet
    int held_ = 0;
};

} // namespace app
