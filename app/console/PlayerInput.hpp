#pragma once

#include "app/console/CommandInterpreter.hpp"

#include <string>
#include <string_view>

namespace app {

// What the player's input does to the game, in one place for playing and replaying it, so that
// a replay does what the session did.

/// Runs a line typed in `carcrash play`; a command that fails prints "error: ..." and the
/// session goes on.
CommandResult playLine(CommandInterpreter& interpreter, std::string_view line);

/// Runs a command the window made of a click or a drag; one that fails prints
/// "carcrash: COMMAND: message" on the error stream.
void runScreenCommand(CommandInterpreter& interpreter, const std::string& command);

/// The window's driving keys, each frame before it runs: in a level the player's car takes
/// `throttle` and `steer` (each -1, 0 or 1); in the garage the car on display stays on its
/// stand.
void steerPlayerCar(GameSession& session, float throttle, float steer);

} // namespace app
