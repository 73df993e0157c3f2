#include "support/JsonLines.hpp"

#include <gtest/gtest.h>
#include <sstream>
#include <string_view>

namespace testing_support {

namespace {

/// Reads one JSON value at `i` (just enough of the grammar to tell valid lines from broken
/// ones); false when the text is not JSON.
bool readValue(const std::string& s, std::size_t& i);

bool readString(const std::string& s, std::size_t& i) {
    if (s[i] != '"') {
        return false;
    }
    for (++i; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
        } else if (s[i] == '"') {
            ++i;
            return true;
        } else if (static_cast<unsigned char>(s[i]) < 0x20) {
            return false;
        }
    }
    return false;
}

bool readList(const std::string& s, std::size_t& i, char close, bool keys) {
    ++i;
    if (s[i] == close) {
        ++i;
        return true;
    }
    while (i < s.size()) {
        if (keys && (!readString(s, i) || s[i++] != ':')) {
            return false;
        }
        if (!readValue(s, i)) {
            return false;
        }
        if (s[i] == close) {
            ++i;
            return true;
        }
        if (s[i++] != ',') {
            return false;
        }
    }
    return false;
}

bool readValue(const std::string& s, std::size_t& i) {
    if (i >= s.size()) {
        return false;
    }
    if (s[i] == '{') {
        return readList(s, i, '}', true);
    }
    if (s[i] == '[') {
        return readList(s, i, ']', false);
    }
    if (s[i] == '"') {
        return readString(s, i);
    }
    const std::size_t start = i;
    while (i < s.size() &&
           std::string_view("-+.0123456789eEtruefalsn").find(s[i]) != std::string_view::npos) {
        ++i;
    }
    return i > start;
}

// Whether `s` is UTF-8, as a JSON text must be (lead bytes C2..F4, each followed by its
// continuation bytes; enough to catch a raw byte of a file name).
bool utf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t length = c < 0x80   ? 1
                                   : c < 0xC2 ? 0
                                   : c < 0xE0 ? 2
                                   : c < 0xF0 ? 3
                                   : c < 0xF5 ? 4
                                              : 0;
        if (length == 0 || i + length > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

} // namespace

void expectJsonLines(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::size_t i = 0;
        EXPECT_TRUE(line.rfind("{\"kind\":\"", 0) == 0 && readValue(line, i) && i == line.size() &&
                    utf8(line))
            << line;
    }
}

} // namespace testing_support
