/*
 * Feeds a script to the interpreter line by line and turns the outcome into an exit code.
 */
#include "app/ScenarioRunner.hpp"

#include "app/PrintableText.hpp"

#include <istream>
#include <ostream>

namespace app {

namespace {

/// The text of a "## text" line, or nothing for any other line.
std::optional<std::string> narration(const std::string& line) {
    // A bare "##" gives an empty text rather than nothing, so it still prints "-- ".
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 2, "##") != 0) {
        return std::nullopt;
    }
    const auto text = line.find_first_not_of(' ', start + 2);
    return text == std::string::npos ? std::string() : line.substr(text);
}

} // namespace

int runScenario(CommandInterpreter& interpreter, std::istream& script, const std::string& fileName,
                std::ostream& out, std::ostream& err, bool narrate) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        // Blank and comment lines count too, so the number in an error matches the script file.
        ++number;
        if (const auto text = narrate ? narration(line) : std::nullopt) {
            out << "-- " << *text << '\n';
        }
        // A narrated line is executed as well; to the interpreter it is a comment.
        const CommandResult r = interpreter.execute(line);
        // Quitting early is a success: the remaining lines are skipped, the summary is still
        // printed and the result is 0.
        if (r.status == CommandResult::Status::Quit) {
            break;
        }
        if (r.status != CommandResult::Status::Ok) {
            err << fileName << ":" << number << ": " << printable(r.message) << '\n';
            return 1;
        }
    }
    const int held = interpreter.expectationsHeld();
    out << fileName << ": " << held << (held == 1 ? " expectation" : " expectations") << " held\n";
    return 0;
}

} // namespace app
