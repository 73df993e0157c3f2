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
/// Returns 0 when every line ran, every expectation held and no error line was left, 1
/// otherwise.
int runScenario(CommandInterpreter& interpreter, std::istream& script, const std::string& fileName,
                bool narrate = false);

} // namespace app
