/*
 * Runs the command loop: wait for a line, give it to the recorder, run it, and start again. Input
 * from a terminal goes through the line editor, while piped input is read plainly, with no
 * greeting or prompt.
 */
#include "app/terminal/Terminal.hpp"

#include "app/console/CommandInterpreter.hpp"
#include "app/replay/Recorder.hpp"
#include "app/terminal/LineEditor.hpp"
#include "platform/engine/StopRequest.hpp"

#include <iostream>
#include <unistd.h>

namespace app {

int playCommands(GameSession& session, LogPrinter& printer, Recorder* recorder) {
    CommandInterpreter interpreter(session, printer);
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    std::optional<LineEditor> editor;
    if (terminal) {
        // The callback keeps a reference to interpreter, which is declared before editor and so
        // outlives it.
        editor.emplace([&interpreter](std::string_view before, std::string_view word) {
            return interpreter.completions(before, word);
        });
        printer.line("note", std::string(kPlayGreeting));
    }
    while (!engine::stopRequested()) {
        std::optional<std::string> line;
        if (editor) {
            line = editor->read("> ");
        } else if (std::string text; std::getline(std::cin, text)) {
            line = std::move(text);
        }
        // A stop may be requested while the read is waiting, so it is tested again before the line
        // is recorded or run.
        if (!line || engine::stopRequested()) {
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
