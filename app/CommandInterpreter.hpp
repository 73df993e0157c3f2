#pragma once

#include "app/Arguments.hpp"
#include "app/CommandResult.hpp"
#include "app/CommandTable.hpp"
#include "app/Expectations.hpp"
#include "app/GameSession.hpp"
#include "app/LogPrinter.hpp"
#include "app/Narrator.hpp"

#include <functional>
#include <iosfwd>
#include <span>
#include <string_view>

namespace app {

/// Runs the commands of `carcrash play` and `carcrash run` against a game session. The
/// commands, their usage and help are one table (`commands()`); `help` prints it. A bad
/// command or path gives a one-line error and changes nothing; the game goes on.
class CommandInterpreter {
public:
    using Command = CommandSpec<CommandResult (CommandInterpreter::*)(Arguments&)>;

    CommandInterpreter(GameSession& session, std::ostream& out, LogPrinter& printer);
    ~CommandInterpreter();
    CommandInterpreter(const CommandInterpreter&) = delete;
    CommandInterpreter& operator=(const CommandInterpreter&) = delete;

    CommandResult execute(std::string_view line);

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
    CommandResult click(Arguments& a);
    CommandResult slide(Arguments& a);
    CommandResult press(Arguments& a);
    CommandResult hold(Arguments& a);
    CommandResult release(Arguments& a);
    CommandResult drive(Arguments& a);
    CommandResult wait(Arguments& a);
    CommandResult waitScene(Arguments& a);
    CommandResult skipAd(Arguments& a);
    CommandResult adsFill(Arguments& a);
    CommandResult state(Arguments& a);
    CommandResult tree(Arguments& a);
    CommandResult get(Arguments& a);
    CommandResult filter(Arguments& a);
    CommandResult set(Arguments& a);
    CommandResult expect(Arguments& a);
    CommandResult restart(Arguments& a);
    CommandResult help(Arguments& a);
    CommandResult quit(Arguments& a);
    CommandResult shot(Arguments& a);

    GameSession& session_;
    std::ostream& out_;
    LogPrinter& printer_;
    Expectations expectations_;
    Narrator narrator_;
    Camera camera_;
    engine::Connection logSink_; // last: ends first
};

} // namespace app
