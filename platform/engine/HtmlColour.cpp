/*
 * Converts between colour text and float colours by way of 8-bit channels. A leading '#' commits
 * the text to the hex reader, with no return to the name table if the digits are bad; other text
 * is compared with the table entry by entry. Both routes end in fromBytes, which divides by 255,
 * while formatting goes back through toByte, which multiplies by 255 and rounds.
 */
#include "platform/engine/HtmlColour.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace engine {

namespace {

struct NamedColour {
    std::string_view name;
    std::uint8_t r, g, b;
};

constexpr std::array namedColours{
    NamedColour{"aqua", 0x00, 0xff, 0xff},      NamedColour{"black", 0x00, 0x00, 0x00},
    NamedColour{"blue", 0x00, 0x00, 0xff},      NamedColour{"brown", 0xa5, 0x2a, 0x2a},
    NamedColour{"cyan", 0x00, 0xff, 0xff},      NamedColour{"darkblue", 0x00, 0x00, 0x8b},
    NamedColour{"fuchsia", 0xff, 0x00, 0xff},   NamedColour{"gray", 0x80, 0x80, 0x80},
    NamedColour{"green", 0x00, 0x80, 0x00},     NamedColour{"grey", 0x80, 0x80, 0x80},
    NamedColour{"lightblue", 0xad, 0xd8, 0xe6}, NamedColour{"lime", 0x00, 0xff, 0x00},
    NamedColour{"magenta", 0xff, 0x00, 0xff},   NamedColour{"maroon", 0x80, 0x00, 0x00},
    NamedColour{"navy", 0x00, 0x00, 0x80},      NamedColour{"olive", 0x80, 0x80, 0x00},
    NamedColour{"orange", 0xff, 0xa5, 0x00},    NamedColour{"purple", 0x80, 0x00, 0x80},
    NamedColour{"red", 0xff, 0x00, 0x00},       NamedColour{"silver", 0xc0, 0xc0, 0xc0},
    NamedColour{"teal", 0x00, 0x80, 0x80},      NamedColour{"white", 0xff, 0xff, 0xff},
    NamedColour{"yellow", 0xff, 0xff, 0x00},
};

// Expects bytes in 0..255 and does not clamp, so a larger value would give a channel above 1.
Colour fromBytes(unsigned r, unsigned g, unsigned b, unsigned a) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Given both end iterators, std::equal also compares lengths, so "blu" does not match "blue".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // text, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<Colour> parseHexDigits(std::string_view digits) {
    const std::size_t count = digits.size();
    if (count != 3 && count != 4 && count != 6 && count != 8) {
        return std::nullopt;
    }
    const std::size_t width = count <= 4 ? 1 : 2;
    // Alpha starts full and is replaced only when the digits include a fourth group.
    std::array<unsigned, 4> channels{0, 0, 0, 255};
    for (std::size_t i = 0; i * width < count; ++i) {
        const char* first = digits.data() + i * width;
        const char* last = first + width;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(first, last, value, 16);
        // from_chars succeeds on a valid prefix: "1g" reads as 1 and stops at 'g'. Requiring the
        // end to be reached rejects such pairs.
        if (error != std::errc{} || end != last) {
            return std::nullopt;
        }
        // Multiplying by 17 repeats the digit, as 16 * d + d: 'a' is 10 and gives 170, which is
        // 0xaa.
        channels[i] = width == 1 ? value * 17 : value;
    }
    return fromBytes(channels[0], channels[1], channels[2], channels[3]);
}

unsigned toByte(float channel) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(channel > 0.0f)) {
        return 0;
    }
    // Testing the upper bound first keeps huge values and infinity away from lround. A channel of
    // 0.5 gives 127.5, which rounds to 128.
    return channel >= 1.0f ? 255u : static_cast<unsigned>(std::lround(channel * 255.0f));
}

} // namespace

std::optional<Colour> parseHtmlColour(std::string_view code) {
    if (code.starts_with('#')) {
        return parseHexDigits(code.substr(1));
    }
    for (const auto& named : namedColours) {
        if (equalsIgnoringCase(code, named.name)) {
            return fromBytes(named.r, named.g, named.b, 255);
        }
    }
    return std::nullopt;
}

std::string toHtmlColour(Colour colour, bool withAlpha) {
    // Room for the longest result: '#', eight digits and the terminating null.
    char text[10];
    if (withAlpha) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", toByte(colour.r), toByte(colour.g),
                      toByte(colour.b), toByte(colour.a));
    } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", toByte(colour.r), toByte(colour.g),
                      toByte(colour.b));
    }
    return text;
}

} // namespace engine
