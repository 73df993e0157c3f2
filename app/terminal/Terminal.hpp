#pragma once

#include <string_view>

namespace app {

class GameSession;
class LogPrinter;
class Recorder;

/// `carcrash play`: reads commands until `quit`, the end of input or Ctrl-C, and runs them.
/// On a terminal the line is edited with history and Tab completion, after a "> " prompt;
/// Ctrl-D ends the session with a newline, Ctrl-C ends it after the running command, through the
/// same clean exit. A bad command prints "error: ..." and the session goes on. Every line that
/// is not blank is given to `recorder`, when there is one, before it runs. Returns the
/// program's exit status.
int playCommands(GameSession& session, LogPrinter& printer, Recorder* recorder = nullptr);

/// The line `play` opens with on a terminal.
inline constexpr std::string_view kPlayGreeting =
    "carcrash: type commands (state, click PATH, wait 2, help, quit); Tab completes";

} // namespace app
