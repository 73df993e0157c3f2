#pragma once

#include "app/console/CommandInterpreter.hpp"

#include <iosfwd>
#include <string>

namespace app {

/// Plays a scenario script: one command per line, '#' comments. Stops at the first failed
/// expectation, or at the first bad command, with the problem "file:line: ...". At its end (or
/// at `quit`), an error line of the game that no expectation named and no `allow error` let
/// pass fails it ("file: at the end: ..."); otherwise it ends with the line "file: N
/// expectations held". With `narrate`, each "## text" line is printed as "-- text" before it
/// runs. Everything goes to the interpreter's printer.
/// Asked to stop (StopRequest.hpp), it ends after the command it is in, which ends between two
/// frames, with "file:line: stopped by SIGTERM" (or "... as the window was closed").
/// Returns 0 when every line ran, every expectation held and no error line was left, 1
/// otherwise; 128 + the signal's number when a signal stopped it, 0 when the program did.
int runScenario(CommandInterpreter& interpreter, std::istream& script, const std::string& fileName,
                bool narrate = false);

} // namespace app
