#include "app/terminal/LineEditor.hpp"

#ifdef __EMSCRIPTEN__

#include <iostream>

namespace app {

// A web build has no libedit: the prompt, then a plain line.
LineEditor::LineEditor(Completer /*completer*/) {}

LineEditor::~LineEditor() = default;

std::optional<std::string> LineEditor::read(const std::string& prompt) {
    std::cout << prompt << std::flush;
    std::string line;
    if (!std::getline(std::cin, line)) {
        return std::nullopt;
    }
    return line;
}

} // namespace app

#else

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <editline/readline.h>

namespace app {

namespace {

// readline's completion hooks are plain functions: they reach the one editor through these.
LineEditor::Completer current;
std::vector<std::string> candidates;

char* nextCandidate(const char* /*word*/, int state) {
    static std::size_t next = 0;
    if (state == 0) {
        next = 0;
    }
    return next < candidates.size() ? strdup(candidates[next++].c_str()) : nullptr;
}

char** complete(const char* word, int start, int /*end*/) {
    rl_attempted_completion_over = 1; // no file names
    if (!current) {
        return nullptr;
    }
    candidates = current(std::string_view(rl_line_buffer, static_cast<std::size_t>(start)), word);
    return rl_completion_matches(word, nextCandidate);
}

} // namespace

LineEditor::LineEditor(Completer completer) {
    current = std::move(completer);
    rl_attempted_completion_function = complete;
    // Paths hold '/', so only blanks and quotes end a word.
    static char breaks[] = " \t\"";
    rl_completer_word_break_characters = breaks;
    // libedit's extended command (Esc x in emacs mode, ':' in vi's command mode) hands what is
    // typed to its own command parser, which a stray quote crashes: the keys do nothing here.
    // The program's own signal handlers stay in place of libedit's.
    rl_catch_signals = 0;
    rl_initialize();
    for (const char* binding :
         {"bind ^[x ed-unassigned", "bind ^[X ed-unassigned", "bind -a : ed-unassigned"}) {
        rl_parse_and_bind(binding);
    }
}

LineEditor::~LineEditor() {
    rl_attempted_completion_function = nullptr;
    current = nullptr;
    candidates.clear();
}

std::optional<std::string> LineEditor::read(const std::string& prompt) {
    char* raw = readline(prompt.c_str());
    if (raw == nullptr) {
        return std::nullopt;
    }
    std::string line(raw);
    std::free(raw);
    if (line.find_first_not_of(" \t") != std::string::npos) {
        add_history(line.c_str());
    }
    return line;
}

} // namespace app

#endif
