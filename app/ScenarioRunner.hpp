#pragma once

#include "app/CommandInterpreter.hpp"

#include <filesystem>
#include <iosfwd>

namespace app {

/// Plays a scenario script: one command per line, '#' comments. Stops at the first failed
/// expectation, or at the first bad command, with "file:line: ..." on `err`.
/// Returns 0 when every line ran and every expectation held, 1 otherwise.
int runScenario(CommandInterpreter& interpreter, std::istream& script, const std::string& fileName,
                std::ostream& err, std::ostream* narrate = nullptr);

} // namespace app
