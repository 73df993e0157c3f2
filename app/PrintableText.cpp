/*
 * Makes text of any origin fit to show by copying valid UTF-8 and writing broken bytes, and unless
 * told to keep them control characters, as visible escapes. printable walks the input one sequence
 * at a time and asks sequenceLength whether the bytes at hand form one.
 */
#include "app/PrintableText.hpp"

#include <algorithm>
#include <cstdio>

namespace app {

namespace {

bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when it is not one.
std::size_t sequenceLength(std::string_view text) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        return 0;
    }
    // The size test comes first so that at(1) never reads past the end.
    if (text.size() < length || at(1) < low || at(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!continuation(at(i))) {
            return 0;
        }
    }
    return length;
}

void appendHex(std::string& out, unsigned char c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
    out += buffer;
}

} // namespace

std::string printable(std::string_view text, std::size_t limit, Controls controls) {
    std::string out;
    out.reserve(std::min(text.size(), limit) + 16);
    std::size_t i = 0;
    // The limit is tested where a sequence starts, so one is never cut: with limit 4, "abc€" is
    // copied whole, all 6 bytes.
    while (i < text.size() && i < limit) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = sequenceLength(text.substr(i));
        // Keep lets valid control characters through, but broken bytes still reach the escapes
        // below.
        if (controls == Controls::Keep && length != 0) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (length == 0 || c < 0x20 || c == 0x7F) {
            appendHex(out, c);
        } else if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            appendHex(out, c); // a C1 control: a terminal takes some of them as commands
            appendHex(out, static_cast<unsigned char>(text[i + 1]));
            i += 2;
            continue;
        } else {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        // A broken sequence gives up one byte only, and reading resumes at the next.
        ++i;
    }
    if (i < text.size()) {
        out += "… (" + std::to_string(text.size() - i) + " more bytes)";
    }
    return out;
}

} // namespace app
