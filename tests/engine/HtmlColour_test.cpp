/*
 * Checks the conversion between HTML colour codes and float colours in both directions. A table of
 * accepted codes feeds one parameterized test, which compares each parsed channel with its 8-bit
 * value, then writes the colour out and parses it again. Separate tests cover the equality of
 * short and long forms, the strings that give no colour, and the rounding and clamping done when
 * writing.
 */
#include "platform/engine/HtmlColour.hpp"

#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using engine::Colour;
using engine::parseHtmlColour;
using engine::toHtmlColour;

struct Accepted {
    std::string code;
    std::array<unsigned, 4> bytes; // r, g, b, a as 8-bit values
};

// GoogleTest finds this by argument-dependent lookup and prints the parameter with it, so it must
// stay in the namespace of Accepted.
void PrintTo(const Accepted& accepted, std::ostream* os) {
    const auto& [r, g, b, a] = accepted.bytes;
    *os << '"' << accepted.code << "\" -> " << r << ", " << g << ", " << b << ", " << a;
}

/// "#f00" -> "Hex_f00", "red" -> "red": case is kept, so "#F00" and "RED" get names of their own.
std::string testName(const Accepted& accepted) {
    // GoogleTest takes letters, digits and underscores in a parameter name, so the '#' has to go.
    return accepted.code.starts_with('#') ? "Hex_" + accepted.code.substr(1) : accepted.code;
}

class HtmlColourAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(HtmlColourAccepts, GivesTheChannelsOverTwoHundredFiftyFive) {
    const auto& [code, bytes] = GetParam();
    const auto colour = parseHtmlColour(code);
    // An ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(colour.has_value());
    EXPECT_FLOAT_EQ(colour->r, bytes[0] / 255.0f);
    EXPECT_FLOAT_EQ(colour->g, bytes[1] / 255.0f);
    EXPECT_FLOAT_EQ(colour->b, bytes[2] / 255.0f);
    EXPECT_FLOAT_EQ(colour->a, bytes[3] / 255.0f);
    // Writing the colour out and reading it back keeps every 8-bit channel.
    EXPECT_EQ(parseHtmlColour(toHtmlColour(*colour, true)), colour);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, HtmlColourAccepts,
    testing::Values(
        Accepted{"#ff0000", {255, 0, 0, 255}}, Accepted{"#f00", {255, 0, 0, 255}},
        Accepted{"#F00", {255, 0, 0, 255}}, Accepted{"#ff000080", {255, 0, 0, 128}},
        Accepted{"#f008", {255, 0, 0, 136}}, Accepted{"#123456", {0x12, 0x34, 0x56, 255}},
        Accepted{"#AbCdEf", {0xab, 0xcd, 0xef, 255}},
        Accepted{"#12345678", {0x12, 0x34, 0x56, 0x78}}, Accepted{"#000", {0, 0, 0, 255}},
        Accepted{"#0000", {0, 0, 0, 0}}, Accepted{"red", {255, 0, 0, 255}},
        Accepted{"RED", {255, 0, 0, 255}}, Accepted{"Green", {0, 128, 0, 255}},
        Accepted{"lime", {0, 255, 0, 255}}, Accepted{"grey", {128, 128, 128, 255}},
        Accepted{"gray", {128, 128, 128, 255}}, Accepted{"darkblue", {0, 0, 139, 255}},
        Accepted{"LightBlue", {173, 216, 230, 255}}, Accepted{"orange", {255, 165, 0, 255}},
        Accepted{"brown", {165, 42, 42, 255}}, Accepted{"magenta", {255, 0, 255, 255}},
        Accepted{"fuchsia", {255, 0, 255, 255}}, Accepted{"aqua", {0, 255, 255, 255}},
        Accepted{"cyan", {0, 255, 255, 255}}),
    [](const auto& info) { return testName(info.param); });

TEST(HtmlColour, ShortAndLongFormsAreTheSameColour) {
    EXPECT_EQ(parseHtmlColour("#f00"), parseHtmlColour("#ff0000"));
    // A short digit is doubled, not padded with a zero: 8 becomes 0x88, which is 136.
    EXPECT_EQ(parseHtmlColour("#abc8"), parseHtmlColour("#aabbcc88"));
    // Without alpha digits the colour is opaque, hence equal to the form ending in ff.
    EXPECT_EQ(parseHtmlColour("#fff"), parseHtmlColour("#ffffffff"));
}

TEST(HtmlColour, RefusesEverythingElse) {
    // The last two entries pass an explicit length so that the NUL stays inside the string. The
    // first of them has seven characters, as a valid "#rrggbb" has, and its literal is split
    // because the digits after \0 would otherwise join the octal escape.
    const std::string refused[] = {
        "",
        "#",
        "ff0000",
        "#f",
        "#ff",
        "#fffff",
        "#fffffff",
        "#fffffffff",
        "#ggg",
        "#12345z",
        "#-12",
        "#+12",
        "#0xf",
        " #fff",
        "#fff ",
        "# fff",
        "##fff",
        "#ff 000",
        "red ",
        " red",
        "re d",
        "redd",
        "rgb(1,2,3)",
        "transparent",
        "0xff0000",
        std::string("#ff\0"
                    "000",
                    7),
        std::string("red\0", 4),
    };
    for (const auto& code : refused) {
        EXPECT_FALSE(parseHtmlColour(code).has_value()) << '"' << code << '"';
    }
}

TEST(HtmlColour, WritesRoundedUppercaseHex) {
    struct Case {
        Colour colour;
        bool withAlpha;
        std::string expected;
    };
    // Channels are scaled by 255, rounded and clamped: 0.5 gives 127.5 and so 80 in hex, 0.7 and
    // 1.4 both give 01, 254.6 gives FF, while 1.5 ends at FF and -0.25 at 00.
    const Case cases[] = {
        {{1, 0, 0, 0.5f}, false, "#FF0000"},
        {{1, 0, 0, 0.5f}, true, "#FF000080"},
        {{0.2f, 0.4f, 0.6f, 1}, true, "#336699FF"},
        {{0.7f / 255, 1.4f / 255, 254.6f / 255, 0}, true, "#0101FF00"},
        {{1.5f, -0.25f, 0, 2}, true, "#FF0000FF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toHtmlColour(c.colour, c.withAlpha), c.expected);
    }
}

} // namespace
