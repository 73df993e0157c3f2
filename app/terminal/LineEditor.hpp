#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// Reads lines from the terminal with line editing, history (kept for the session) and Tab
/// completion, through libedit. One editor at a time: the terminal is one.
class LineEditor {
public:
    /// Gives the candidates for `word`, the word being completed, with `before` the line up to
    /// it.
    using Completer =
        std::function<std::vector<std::string>(std::string_view before, std::string_view word)>;

    explicit LineEditor(Completer completer);
    ~LineEditor();
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;

    /// The next line, without its end; nothing at the end of input (Ctrl-D on an empty line)
    /// or when interrupted (Ctrl-C). A line that is not blank joins the history.
    std::optional<std::string> read(const std::string& prompt);
};

} // namespace app
