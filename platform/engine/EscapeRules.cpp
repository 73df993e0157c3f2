/*
 * Turns bytes into backslash escapes and maps an escape's letter back to its byte. `append` tries
 * the named escapes first, so `byNumber` is asked only about bytes that have no letter.
 */
#include "platform/engine/EscapeRules.hpp"

#include <algorithm>

namespace engine {

void EscapeRules::append(std::string& out, std::string_view text) const {
    for (const char c : text) {
        const auto escape = std::find_if(named.begin(), named.end(),
                                         [c](const NamedEscape& e) { return e.byte == c; });
        if (escape != named.end()) {
            out += '\\';
            out += escape->letter;
        } else if (byNumber != nullptr && byNumber(static_cast<unsigned char>(c))) {
            appendNumber(out, static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
}

// Unsigned, so both halves index `digits` within 0 to 15. With the default settings, 0x1F gives
// digits 1 and 15: "\x1F".
void EscapeRules::appendNumber(std::string& out, unsigned char byte) const {
    out += numberPrefix;
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

std::optional<char> EscapeRules::byteOf(char letter) const {
    const auto escape = std::find_if(named.begin(), named.end(),
                                     [letter](const NamedEscape& e) { return e.letter == letter; });
    return escape != named.end() ? std::optional(escape->byte) : std::nullopt;
}

} // namespace engine
