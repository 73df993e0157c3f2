#include "app/report/PrintableText.hpp"

#include "platform/engine/EscapeRules.hpp"

#include <algorithm>
#include <array>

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

// A C1 control (U+0080 to U+009F): a terminal takes some of them as commands.
bool c1Control(std::string_view sequence) {
    return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
           static_cast<unsigned char>(sequence[1]) < 0xA0;
}

// A terminal line's escapes: the line controls by letter, the other C0 controls and DEL by
// number.
constexpr std::array<engine::NamedEscape, 3> kLineControls{{{'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}}};
bool terminalControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}
constexpr engine::EscapeRules kTerminalEscapes{kLineControls, terminalControl};

} // namespace

std::string printable(std::string_view text, std::size_t limit, Controls controls) {
    std::string out;
    out.reserve(std::min(text.size(), limit) + 16);
    std::size_t i = 0;
    while (i < text.size() && i < limit) {
        const std::size_t length = sequenceLength(text.substr(i));
        // A byte that is not valid UTF-8 stands alone.
        const std::string_view piece = text.substr(i, std::max<std::size_t>(length, 1));
        if (length == 0 || (controls == Controls::Escape && c1Control(piece))) {
            for (const char c : piece) {
                kTerminalEscapes.appendNumber(out, static_cast<unsigned char>(c));
            }
        } else if (controls == Controls::Escape) {
            kTerminalEscapes.append(out, piece);
        } else {
            out += piece;
        }
        i += piece.size();
    }
    if (i < text.size()) {
        out += "… (" + std::to_string(text.size() - i) + " more bytes)";
    }
    return out;
}

} // namespace app
