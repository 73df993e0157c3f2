/*
 * Runs a script line by line through one interpreter and turns the outcome into printed lines and
 * an exit status. For each line the narration comes first, then the command, then the test for a
 * stop request, then the command's own result. Running out of lines and quitting both lead to the
 * interpreter's closing check, which can fail a run whose lines all passed.
 */
#include "app/console/ScenarioRunner.hpp"

#include "platform/engine/StopRequest.hpp"

#include <istream>

namespace app {

namespace {

/// The text of a "## text" line, or nothing for any other line.
std::optional<std::string> narration(const std::string& line) {
    // Blanks may stand before the ##, and spaces after it are dropped: "  ## Go" gives "Go". A
    // bare "##" gives an empty text, which is not the same as nothing and is still printed.
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 2, "##") != 0) {
        return std::nullopt;
    }
    const auto text = line.find_first_not_of(' ', start + 2);
    return text == std::string::npos ? std::string() : line.substr(text);
}

} // namespace

int runScenario(CommandInterpreter& interpreter, std::istream& script, const std::string& fileName,
                bool narrate) {
    const LogPrinter& printer = interpreter.printer();
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Blank lines and comments count too, so that the number in a message is the line's place
        // in the script.
        ++number;
        if (const auto text = narrate ? narration(line) : std::nullopt) {
            printer.line("narration", "-- " + *text,
                         JsonObject().add("file", fileName).add("line", number));
        }
        const CommandResult r = interpreter.execute(line);
        // Tested before the command's result, so that a stop wins over a failure or a quit on the
        // same line.
        if (engine::stopRequested()) {
            // Between two frames: the rest of the script and its end's expectations are left.
            const int signal = engine::stopSignal();
            const std::string why =
                signal != 0 ? "by " + engine::signalName(signal) : "as the window was closed";
            printer.problem("stopped", fileName + ":" + std::to_string(number) + ": stopped " + why,
                            JsonObject()
                                .add("file", fileName)
                                .add("line", number)
                                .add("signal", signal != 0 ? engine::signalName(signal) : ""));
            // The shell's convention for a death by signal: SIGTERM is 15, so the status is 143.
            return signal != 0 ? 128 + signal : 0;
        }
        if (r.status == CommandResult::Status::Quit) {
            break;
        }
        if (r.status != CommandResult::Status::Ok) {
            printer.problem(
                r.status == CommandResult::Status::Failed ? "failure" : "error",
                fileName + ":" + std::to_string(number) + ": " + r.message,
                JsonObject().add("file", fileName).add("line", number).add("message", r.message));
            return 1;
        }
    }
    const CommandResult end = interpreter.finish();
    if (end.status != CommandResult::Status::Ok) {
        printer.problem("failure", fileName + ": at the end: " + end.message,
                        JsonObject().add("file", fileName).add("message", end.message));
        return 1;
    }
    const int held = interpreter.expectationsHeld();
    printer.line("summary",
                 fileName + ": " + std::to_string(held) +
                     (held == 1 ? " expectation" : " expectations") + " held",
                 JsonObject().add("file", fileName).add("held", held));
    return 0;
}

} // namespace app
