#include "app/terminal/Terminal.hpp"

#include "app/console/CommandInterpreter.hpp"
#include "app/replay/Recorder.hpp"
#include "app/terminal/LineEditor.hpp"

#include <csignal>
#include <iostream>
#include <unistd.h>

namespace app {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int /*signal*/) {
    interrupted = 1;
}

/// Ctrl-C sets the flag instead of ending the process; the previous action comes back with it.
class InterruptFlag {
public:
    InterruptFlag() {
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no restart: a read in progress returns
        sigaction(SIGINT, &action, &previous_);
        interrupted = 0;
    }
    ~InterruptFlag() { sigaction(SIGINT, &previous_, nullptr); }
    InterruptFlag(const InterruptFlag&) = delete;
    InterruptFlag& operator=(const InterruptFlag&) = delete;

private:
    struct sigaction previous_ {};
};

} // namespace

int playCommands(GameSession& session, LogPrinter& printer, Recorder* recorder) {
    CommandInterpreter interpreter(session, printer);
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    std::optional<LineEditor> editor;
    InterruptFlag interrupt;
    if (terminal) {
        editor.emplace([&interpreter](std::string_view before, std::string_view word) {
            return interpreter.completions(before, word);
        });
        printer.line("note", std::string(kPlayGreeting));
    }
    while (interrupted == 0) {
        std::optional<std::string> line;
        if (editor) {
            line = editor->read("> ");
        } else if (std::string text; std::getline(std::cin, text)) {
            line = std::move(text);
        }
        if (!line || interrupted != 0) {
            if (terminal) {
                std::cout << '\n' << std::flush; // the prompt's line ends
            }
            break;
        }
        if (recorder != nullptr && line->find_first_not_of(" \t") != std::string::npos) {
            recorder->typed(session.engine(), *line);
        }
        if (playLine(interpreter, *line).status == CommandResult::Status::Quit) {
            break;
        }
    }
    return 0;
}

} // namespace app
