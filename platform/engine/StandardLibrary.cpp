/*
 * Turns floating-point numbers into their shortest text and back. Where the standard library has
 * floating-point to_chars and from_chars, the public functions call those; otherwise they go
 * through the printf and strtod versions in detail, which are built in both cases. Writing
 * searches for the fewest digits and then picks a layout, while reading screens out what strtod
 * accepts and from_chars does not.
 */
#include "platform/engine/StandardLibrary.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

// Reads in the value's own type, because the round trip must be judged there: "1e-01" read by
// strtof equals 0.1f, while strtod's 0.1 differs from 0.1f widened to double.
template <class T> T readBack(const char* text);
template <> float readBack<float>(const char* text) {
    return std::strtof(text, nullptr);
}
template <> double readBack<double>(const char* text) {
    return std::strtod(text, nullptr);
}

// Copies all of the text or nothing, and writes no terminating null; the returned pointer marks
// the end.
std::to_chars_result copyOut(char* first, char* last, std::string_view text) {
    if (last - first < static_cast<std::ptrdiff_t>(text.size())) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The fewest significant digits that read back as `value` (printf rounds correctly, so the first
// precision that reads back gives the digits nearest the value), then laid out as to_chars does.
template <class T> std::to_chars_result shortest(char* first, char* last, T value) {
    // NaN equals nothing, itself included, so the round-trip search below could never match it.
    if (std::isnan(value)) {
        return copyOut(first, last, std::signbit(value) ? "-nan" : "nan");
    }
    if (std::isinf(value)) {
        return copyOut(first, last, value < 0 ? "-inf" : "inf");
    }
    // -0 compares equal to 0, so only the sign bit tells them apart.
    if (value == 0) {
        return copyOut(first, last, std::signbit(value) ? "-0" : "0");
    }
    char scientific[48];
    // Precision counts the digits after the first, so the last round prints max_digits10 digits (9
    // for float, 17 for double), enough for any finite value to read back.
    for (int precision = 0; precision < std::numeric_limits<T>::max_digits10; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision, static_cast<double>(value));
        if (readBack<T>(scientific) == value) {
            break;
        }
    }
    // "-d.ddde+XX": the digits, and the exponent of the first.
    const std::string_view text(scientific);
    const bool negative = text.front() == '-';
    const std::size_t e = text.find('e');
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (text[i] != '.') {
            digits += text[i];
        }
    }
    const int exponent = std::atoi(scientific + e + 1);

    // Scientific form has no point for a single digit and at least two exponent digits: "1e+20",
    // "1.5e-07".
    std::string sci = negative ? "-" : "";
    sci += digits.front();
    if (digits.size() > 1) {
        sci += '.';
        sci += digits.substr(1);
    }
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    sci += exponentText;

    std::string plain = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    // 0.001 has digits "1" and exponent -3, so two zeros follow the point.
    if (exponent < 0) {
        plain += "0.";
        plain.append(static_cast<std::size_t>(-exponent - 1), '0');
        plain += digits;
    } else if (exponent + 1 >= count) {
        // A whole number is written with all of its digits, not the shortest ones padded.
        char whole[400];
        // The largest double has 309 digits before the point, which fits the buffer. The printed
        // text brings its own sign, so it replaces the '-' already in plain.
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        plain = whole;
    } else {
        // 12.5 has digits "125" and exponent 1, so the point goes after two digits.
        plain += digits.substr(0, static_cast<std::size_t>(exponent + 1));
        plain += '.';
        plain += digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    // A tie goes to plain: 0.001 and 1e-03 both take five characters, so "0.001" is written, but
    // 0.0001 becomes "1e-04".
    return copyOut(first, last, plain.size() <= sci.size() ? plain : sci);
}

template <class T> std::from_chars_result parse(const char* first, const char* last, T& value) {
    // strtod needs a terminating null, which the caller's range may lack, so it reads a copy.
    const std::string text(first, last);
    const char* start = text.c_str();
    const std::size_t sign = text.starts_with('-') ? 1 : 0;
    const bool hexPrefix = text.size() > sign + 1 && text[sign] == '0' &&
                           (text[sign + 1] == 'x' || text[sign + 1] == 'X');
    // strtod would skip leading space and accept a '+'. Checking the character after an optional
    // '-' refuses these, and also "-", "--1" and "- 1".
    if (text.size() == sign || std::isspace(static_cast<unsigned char>(text[sign])) != 0 ||
        text[sign] == '+' || text[sign] == '-') {
        return {first, std::errc::invalid_argument};
    }
    // strtod would read "0x10" as hexadecimal 16; here it gives 0 and the returned pointer rests
    // on the 'x'.
    if (hexPrefix) { // to_chars' general format reads the "0" and stops at the 'x'
        value = sign != 0 ? -T(0) : T(0);
        return {first + sign + 1, std::errc()};
    }
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE must
    // go first.
    errno = 0;
    const T read = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(start, &end))
                                              : static_cast<T>(std::strtod(start, &end));
    if (end == start) {
        return {first, std::errc::invalid_argument};
    }
    // The offset in the copy is carried over to the caller's own range.
    const char* stop = first + (end - start);
    // ERANGE may also come with a tiny nonzero result, which is kept. Only overflow to infinity or
    // underflow to zero fails, leaving value untouched; the text "inf" sets no ERANGE and
    // succeeds.
    if (errno == ERANGE && (std::isinf(read) || read == 0)) {
        return {stop, std::errc::result_out_of_range};
    }
    value = read;
    return {stop, std::errc()};
}

} // namespace

namespace detail {

std::to_chars_result printfShortestChars(char* first, char* last, float value) {
    return shortest(first, last, value);
}
std::to_chars_result printfShortestChars(char* first, char* last, double value) {
    return shortest(first, last, value);
}
std::from_chars_result strtodFromChars(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}
std::from_chars_result strtodFromChars(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}

} // namespace detail

#if defined(__cpp_lib_to_chars)

std::to_chars_result shortestChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result shortestChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::from_chars_result numberFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result numberFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result shortestChars(char* first, char* last, float value) {
    return detail::printfShortestChars(first, last, value);
}
std::to_chars_result shortestChars(char* first, char* last, double value) {
    return detail::printfShortestChars(first, last, value);
}
std::from_chars_result numberFromChars(const char* first, const char* last, float& value) {
    return detail::strtodFromChars(first, last, value);
}
std::from_chars_result numberFromChars(const char* first, const char* last, double& value) {
    return detail::strtodFromChars(first, last, value);
}

#endif

} // namespace engine
