#pragma once

#include "platform/engine/StandardLibrary.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// Splits a command line into words. Words are separated by blanks; a word in double quotes
/// may hold blanks, and \" and \\ stand for a quote and a backslash inside it. A '#' outside
/// quotes starts a comment. Nothing, with `error` set, when a quote is left open.
std::optional<std::vector<std::string>> tokenize(std::string_view line, std::string& error);

/// `word` in double quotes with its quotes and backslashes escaped: `tokenize` reads it back as
/// that one word, whatever it holds.
std::string quoteWord(std::string_view word);

/// `value` in the shortest digits that read back as the same float or double.
template <class T> std::string numberWord(T value) {
    return engine::shortestText(value);
}

} // namespace app
