#pragma once

#include "app/CommandInterpreter.hpp"

#include <iosfwd>
#include <string>

namespace app {

/// Plays a scenario script: one command per line, '#' comments. Stops at the first failed
/// expectation, or at the first bad command, with "file:line: ..." on `err`; when every line
/// ran, ends with "file: N expectations held" on `out`. With `narrate`, each "## text" line is
/// printed on `out` as "-- text" before it runs.
/// Returns 0 when every line ran and every expectation held, 1 otherwise.
int runScenario(CommandInterpreter& interpreter, std::istream& script, const std::string& fileName,
                std::ostream& out, std::ostream& err, bool narrate = false);

} // namespace app
