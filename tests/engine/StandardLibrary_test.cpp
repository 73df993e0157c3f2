/*
 * Compares the engine's own number printing and reading with std::to_chars and std::from_chars.
 * For printing, library and standIn turn the same value into text and the tests demand equal
 * strings, over edge values, random bit patterns and a range of decimals. For reading, both sides
 * get the same characters and must agree on the error code, the stopping point and the value.
 */
#include "platform/engine/StandardLibrary.hpp"

#include <bit>
#include <charconv>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

// The printf and strtod stand-ins serve the standard library that lacks floating-point to_chars
// and from_chars (the web build); held here to the library's own, where it has them, so that the
// two builds print and read the same text.
#if defined(__cpp_lib_to_chars)

namespace {

using engine::detail::printfShortestChars;
using engine::detail::strtodFromChars;

// to_chars writes no terminating null, so the string is built from the returned end pointer. 64
// characters are ample: a long double-precision result such as -1.7976931348623157e+308 takes 24.
template <class T> std::string library(T value) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}
template <class T> std::string standIn(T value) {
    char text[64];
    const auto [end, error] = printfShortestChars(text, text + sizeof text, value);
    EXPECT_EQ(error, std::errc());
    return std::string(text, end);
}

// These values sit where the form of the text changes or a type reaches its limits. to_chars
// without a format picks the shorter of the plain and exponent forms: 1e7 becomes 1e+07, 5
// characters against 8, while 100 stays 100. Negative zero must keep its sign.
template <class T> std::vector<T> edgeValues() {
    using limits = std::numeric_limits<T>;
    return {T(0),
            -T(0),
            T(1),
            T(-1),
            T(0.1),
            T(0.5),
            T(1) / T(3),
            T(100),
            T(1e7),
            T(1e15),
            T(1e16),
            T(1e17),
            T(123456789),
            T(1.5e-5),
            T(0.0001),
            T(1e-4),
            T(1e-5),
            T(9.5),
            T(1e21),
            T(1e22),
            T(65536),
            T(4294967296.0),
            limits::min(),
            limits::max(),
            limits::denorm_min(),
            limits::lowest(),
            limits::epsilon(),
            limits::infinity(),
            -limits::infinity()};
}

TEST(ShortestChars, WritesWhatTheLibraryWritesForEdgeValues) {
    for (const float v : edgeValues<float>()) {
        EXPECT_EQ(standIn(v), library(v)) << "float " << library(v);
    }
    for (const double v : edgeValues<double>()) {
        EXPECT_EQ(standIn(v), library(v)) << "double " << library(v);
    }
}

TEST(ShortestChars, WritesWhatTheLibraryWritesForAnyBitPattern) {
    // The fixed seed gives the same patterns in each run, so a failure can be repeated.
    std::mt19937_64 random(20261225);
    for (int i = 0; i < 100000; ++i) {
        const auto v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (v == v) { // the library and printf spell a NaN's payload differently
            ASSERT_EQ(standIn(v), library(v));
        }
    }
    for (int i = 0; i < 20000; ++i) {
        const auto v = std::bit_cast<double>(random());
        if (v == v) {
            ASSERT_EQ(standIn(v), library(v));
        }
    }
    // Values a game writes: positions, times and colours with a few decimals.
    for (int i = -100000; i <= 100000; ++i) {
        const float v = static_cast<float>(i) / 1000.0f;
        // ASSERT stops at the first mismatch, where EXPECT could report up to 200001 of them.
        ASSERT_EQ(standIn(v), library(v));
    }
}

TEST(ShortestChars, FailsWithoutRoomAsTheLibraryDoes) {
    char text[3];
    // 0.125 needs five characters and three are given. The returned pointer must then be the end
    // of the buffer.
    const auto result = printfShortestChars(text, text + sizeof text, 0.125f);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, text + sizeof text);
}

TEST(NumberFromChars, ReadsWhatTheLibraryReads) {
    // Several of these texts are ones on which plain strtod differs from from_chars: it skips a
    // leading space, accepts a plus sign and reads 0x1p3 as 8, while from_chars refuses the first
    // two and stops after the 0 of the third. 1e-50 is too small for a float but fits a double;
    // 1e400 is too large for both.
    const char* texts[] = {"0",
                           "-0",
                           "1.5",
                           "-2.25e3",
                           "1e-3",
                           ".5",
                           "5.",
                           "1e",
                           "1e+",
                           "12abc",
                           "0x1p3",
                           "-0x10",
                           "inf",
                           "-inf",
                           "nan",
                           "+1",
                           " 1",
                           "-",
                           "",
                           "1e400",
                           "-1e400",
                           "1e-50",
                           "3.14159265358979",
                           "340282346638528859811704183484516925440",
                           "abc"};
    for (const std::string text : texts) {
        float expected = 7.0f, got = 7.0f;
        const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
        const auto have = strtodFromChars(text.data(), text.data() + text.size(), got);
        EXPECT_EQ(have.ec, want.ec) << '"' << text << '"';
        EXPECT_EQ(have.ptr - text.data(), want.ptr - text.data()) << '"' << text << '"';
        // After an error there is no value to compare, and a NaN is left out because it does not
        // equal itself.
        if (want.ec == std::errc() && expected == expected) {
            // Comparing the bits tells -0 from 0, which == would call equal.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
                << '"' << text << '"';
        }
        double expectedD = 7.0, gotD = 7.0;
        const auto wantD = std::from_chars(text.data(), text.data() + text.size(), expectedD);
        const auto haveD = strtodFromChars(text.data(), text.data() + text.size(), gotD);
        EXPECT_EQ(haveD.ec, wantD.ec) << '"' << text << '"';
        EXPECT_EQ(haveD.ptr - text.data(), wantD.ptr - text.data()) << '"' << text << '"';
        if (wantD.ec == std::errc() && expectedD == expectedD) {
            EXPECT_EQ(gotD, expectedD) << '"' << text << '"';
        }
    }
}

} // namespace

#endif
