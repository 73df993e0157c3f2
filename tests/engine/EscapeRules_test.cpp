/*
 * Checks how escape rules turn bytes into text, by letter, by number or unchanged, and how a
 * letter is read back as its byte.
 */
#include "platform/engine/EscapeRules.hpp"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr std::array<engine::NamedEscape, 2> kNamed{{{'\n', 'n'}, {'\\', '\\'}}};
bool belowSpace(unsigned char c) {
    return c < 0x20;
}

// Starts with a character in place, so that a rule that overwrote the text would be noticed.
std::string escaped(const engine::EscapeRules& rules, std::string_view text) {
    std::string out = "<";
    rules.append(out, text);
    return out;
}

TEST(EscapeRules, NamedBytesByLetterChosenBytesByNumberTheRestAsTheyAre) {
    const engine::EscapeRules byLetter{kNamed};
    const engine::EscapeRules lowerHex{kNamed, belowSpace, "\\u00", "0123456789abcdef"};
    const engine::EscapeRules upperHex{kNamed, belowSpace};
    // The length is given because the text ends in a zero byte, at which a plain C string would
    // stop.
    const std::string text = std::string("a\nb\\c\x1B\x7F\xC3\xA7\0", 10);
    EXPECT_EQ(escaped(byLetter, text), std::string("<a\\nb\\\\c\x1B\x7F\xC3\xA7\0", 13));
    EXPECT_EQ(escaped(lowerHex, text), "<a\\nb\\\\c\\u001b\x7F\xC3\xA7\\u0000");
    EXPECT_EQ(escaped(upperHex, text), "<a\\nb\\\\c\\x1B\x7F\xC3\xA7\\x00");
    EXPECT_EQ(escaped(upperHex, ""), "<"); // appends, keeping what is there

    std::string out;
    // 0xFF is not below a space, yet it is written as a number: this call does not ask the rule's
    // condition.
    upperHex.appendNumber(out, 0xFF);
    EXPECT_EQ(out, "\\xFF");
}

TEST(EscapeRules, ALetterReadsBackAsItsByte) {
    const engine::EscapeRules rules{kNamed};
    EXPECT_EQ(rules.byteOf('n'), '\n');
    EXPECT_EQ(rules.byteOf('\\'), '\\');
    EXPECT_EQ(rules.byteOf('t'), std::nullopt);
    EXPECT_EQ(rules.byteOf('\n'), std::nullopt); // the byte is not its own letter
}

} // namespace
