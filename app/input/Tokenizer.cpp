/*
 * Splits a line into words in one pass, and quotes a word so that this pass gives it back
 * unchanged; both must agree on the escapes.
 */
#include "app/input/Tokenizer.hpp"

namespace app {

std::optional<std::vector<std::string>> tokenize(std::string_view line, std::string& error) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '#') {
            // Reached just where a word could start: in a#b the # is part of the word.
            break;
        } else if (c == '"') {
            std::string word;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // Before any other character a backslash stands for itself, so "C:\dir" keeps it.
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else {
                    word += d;
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return std::nullopt;
            }
            // Stored even when empty, so "" is a word. The closing quote ends it without a blank:
            // "a"b gives a and b.
            words.push_back(std::move(word));
        } else {
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '\n') {
                ++i;
            }
            words.emplace_back(line.substr(start, i - start));
        }
    }
    return words;
}

std::string quoteWord(std::string_view word) {
    std::string out = "\"";
    for (const char c : word) {
        // Backslashes are escaped too, or a word ending in one would swallow its closing quote.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

} // namespace app
