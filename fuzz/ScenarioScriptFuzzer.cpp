// Runs any text as a scenario script, line by line, on a fresh start of the bundled game: each
// line is split by the tokenizer and executed by the interpreter, whatever it fails. Waits are
// kept short so that an input is a few thousand frames at most.
#include "app/console/CommandInterpreter.hpp"
#include "app/input/Tokenizer.hpp"
#include "app/report/LogPrinter.hpp"
#include "app/session/GameSession.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

namespace {

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

// A wait of more than a few seconds only repeats frames already tried.
bool longWait(const std::vector<std::string>& words) {
    if (words.empty() || words[0].rfind("wait", 0) != 0) {
        return false;
    }
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string amount = words[i];
        while (!amount.empty() && (amount.back() == 's' || amount.back() == 'f')) {
            amount.pop_back();
        }
        const auto n = app::parseNumber(amount);
        if (n && *n > 5) {
            return true;
        }
    }
    return words[0] == "wait-scene" && words.size() < 3; // its own limit is 30 s
}

struct Game {
    NullBuffer buffer;
    std::ostream out{&buffer};
    app::LogPrinter printer{out, app::LogFormat::Text};
    std::unique_ptr<app::GameSession> session;

    Game() {
        app::SessionOptions options;
        options.contentDir = CARCRASH_CONTENT_DIR;
        std::vector<scenedata::Diagnostic> errors;
        session = app::GameSession::start(options, errors);
        if (!session) {
            std::abort();
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game game;
    game.session->restart();
    app::CommandInterpreter interpreter(*game.session, game.printer);
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(script, line)) {
        std::string problem;
        const auto words = app::tokenize(line, problem);
        if (words && longWait(*words)) {
            continue;
        }
        if (interpreter.execute(line).status == app::CommandResult::Status::Quit) {
            break;
        }
    }
    return 0;
}
