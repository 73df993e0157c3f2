#pragma once

#include "app/console/CommandResult.hpp"
#include "app/console/CommandTable.hpp"
#include "app/console/Expectations.hpp"
#include "app/input/Arguments.hpp"
#include "app/report/LogPrinter.hpp"
#include "app/report/Narrator.hpp"
#include "app/session/GameSession.hpp"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// Runs the commands of `carcrash play` and `carcrash run` against a game session. The
/// commands, their usage and help are one table (`commands()`); `help` prints it. A bad
/// command or path gives a one-line error and changes nothing; the game goes on.
class CommandInterpreter {
public:
    using Command = CommandSpec<CommandResult (CommandInterpreter::*)(Arguments&)>;

    /// Everything the commands print goes to `printer`.
    CommandInterpreter(GameSession& session, LogPrinter& printer);
    CommandInterpreter(const CommandInterpreter&) = delete;
    CommandInterpreter& operator=(const CommandInterpreter&) = delete;

    CommandResult execute(std::string_view line);
    /// Ends a scenario: fails when error lines were written that no expectation names and no
    /// `allow error` lets pass.
    CommandResult finish() { return expectations_.finish(); }

    /// Candidates for completing `word` in a line that reads `before` up to it: the commands
    /// for the first word, the expectations after `expect`, the commands after `help`, the
    /// object paths of the active scene after any other command.
    std::vector<std::string> completions(std::string_view before, std::string_view word) const;

    /// Where everything the commands print goes.
    const LogPrinter& printer() const { return printer_; }
    /// How many expectations have held so far.
    int expectationsHeld() const { return expectations_.held(); }

    /// Every command, in the order help lists them.
    static std::span<const Command> commands();

    /// Takes a picture named by its argument, for `shot NAME`; a frontend that draws the game
    /// sets it. Without one, `shot` is an error line.
    using Camera = std::function<CommandResult(const std::string& name)>;
    void setCamera(Camera camera) { camera_ = std::move(camera); }

private:
    void attach(engine::Engine& engine);
    void printHelp(std::span<const std::pair<std::string_view, std::string_view>> rows) const;
    /// Reads the player action of kind A from the words and applies it.
    template <class A> CommandResult act(Arguments& a);
    CommandResult press(Arguments& a);
    CommandResult wait(Arguments& a);
    CommandResult waitScene(Arguments& a);
    CommandResult adsFill(Arguments& a);
    CommandResult state(Arguments& a);
    CommandResult tree(Arguments& a);
    CommandResult get(Arguments& a);
    CommandResult filter(Arguments& a);
    CommandResult set(Arguments& a);
    CommandResult expect(Arguments& a);
    CommandResult allow(Arguments& a) { return expectations_.allow(a); }
    CommandResult restart(Arguments& a);
    CommandResult help(Arguments& a);
    CommandResult quit(Arguments& a);
    CommandResult shot(Arguments& a);

    GameSession& session_;
    LogPrinter& printer_;
    Expectations expectations_;
    Narrator narrator_;
    Camera camera_;
    engine::Connection restarts_;
    engine::Connection logSink_; // last: ends first
};

/// Runs a line typed in `carcrash play`; a command that fails prints "error: ..." and the
/// session goes on.
CommandResult playLine(CommandInterpreter& interpreter, std::string_view line);

} // namespace app
