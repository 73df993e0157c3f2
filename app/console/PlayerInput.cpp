/*
 * Feeds typed lines and window-made commands to the interpreter and reports those that fail, and
 * passes the driving input straight to the car, past the interpreter.
 */
#include "app/console/PlayerInput.hpp"

#include "platform/vehicle/CarController.hpp"

namespace app {

CommandResult playLine(CommandInterpreter& interpreter, std::string_view line) {
    const CommandResult r = interpreter.execute(line);
    // Quit is no failure: it goes back to the caller in the result, with nothing printed.
    if (r.status != CommandResult::Status::Ok && r.status != CommandResult::Status::Quit) {
        interpreter.printer().line("error", "error: " + r.message,
                                   JsonObject().add("message", r.message));
    }
    return r;
}

void runScreenCommand(CommandInterpreter& interpreter, const std::string& command) {
    const CommandResult r = interpreter.execute(command);
    if (r.status != CommandResult::Status::Ok) {
        interpreter.printer().problem(
            "error", "carcrash: " + command + ": " + r.message,
            JsonObject().add("command", command).add("message", r.message));
    }
}

void steerPlayerCar(GameSession& session, float throttle, float steer) {
    if (session.inGarage()) {
        return;
    }
    engine::GameObject* player = session.playerCar();
    auto* car =
        player != nullptr ? player->getComponentInChildren<vehicle::CarController>() : nullptr;
    // A missing player car or controller drops the input silently: this runs each frame, so a
    // message would repeat.
    if (car != nullptr) {
        car->setInput(throttle, steer);
    }
}

} // namespace app
