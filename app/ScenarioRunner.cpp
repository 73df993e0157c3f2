#include "app/ScenarioRunner.hpp"

#include <istream>
#include <ostream>

namespace app {

int runScenario(CommandInterpreter& interpreter, std::istream& script, const std::string& fileName,
                std::ostream& err, std::ostream* narrate) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        if (narrate != nullptr) {
            const auto start = line.find_first_not_of(" \t");
            if (start != std::string::npos && line.compare(start, 2, "##") == 0) {
                *narrate << "-- "
                         << line.substr(start + 2 +
                                        (line.size() > start + 2 && line[start + 2] == ' '))
                         << '\n';
            }
        }
        const CommandResult r = interpreter.execute(line);
        switch (r.status) {
        case CommandResult::Status::Ok:
            break;
        case CommandResult::Status::Quit:
            return 0;
        case CommandResult::Status::Failed:
            err << fileName << ":" << number << ": " << r.message << '\n';
            return 1;
        case CommandResult::Status::Error:
            err << fileName << ":" << number << ": " << r.message << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace app
