/*
 * Checks that printable() turns any of the sample bytes into one readable line, leaving valid text
 * alone and spelling out the rest byte by byte, and that it bounds the length of what it shows.
 */
#include "app/report/PrintableText.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PrintableText, KeepsValidTextAndEscapesControlAndInvalidBytes) {
    // The text with a zero byte is given its length, as a bare literal would end at "a". The C1
    // literal is in two pieces because "\x9b2" would be read as one longer hex escape.
    const std::pair<std::string, std::string> cases[] = {
        {"click Canvas/Play", "click Canvas/Play"},
        {"Renk kodu alındı: #ff0000 🚗", "Renk kodu alındı: #ff0000 🚗"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"line\nnext\r\tend", "line\\nnext\\r\\tend"},
        {"\x1b[31mred\x7f", "\\x1B[31mred\\x7F"},
        {"\xc2\x9b"
         "2J",
         "\\xC2\\x9B2J"},                             // a C1 control
        {"\xff\xfe", "\\xFF\\xFE"},                   // never UTF-8
        {"cut \xc3", "cut \\xC3"},                    // a sequence cut short
        {"\xc0\xaf", "\\xC0\\xAF"},                   // an overlong '/'
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},          // a surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // past U+10FFFF
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(app::printable(text), shown) << shown;
    }
}

TEST(PrintableText, CutsALongValueAndCountsWhatIsLeftOut) {
    // A text exactly as long as the limit is kept whole, with no note.
    EXPECT_EQ(app::printable(std::string(10, 'x'), 10), std::string(10, 'x'));
    // The limit counts the kept text and not the note: 25 bytes less 10 leaves 15 to report.
    EXPECT_EQ(app::printable(std::string(25, 'x'), 10), std::string(10, 'x') + "… (15 more bytes)");
    const std::string line = app::printable(std::string(100'000'000, 'p'));
    // The default limit is 2,000 bytes: 100,000,000 less the 99,998,000 reported.
    EXPECT_EQ(line, std::string(app::kPrintedLimit, 'p') + "… (99998000 more bytes)");
}

} // namespace
