#pragma once

#include <charconv>
#include <string>

/// Where the two standard libraries the engine is built with differ: GCC's libstdc++ (the native
/// build) and emscripten's libc++ 13 (the web build), which has coroutines only as
/// <experimental/coroutine>, no floating-point to_chars or from_chars, no std::bit_cast, and none
/// of the std::ranges algorithms (the iterator ones serve instead). Code that needs one of these
/// uses the names here, so that both libraries build it and print the same text.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace engine::coro
#endif

namespace engine {

/// std::bit_cast: the bits of `from` as a `To` of the same size.
template <class To, class From> constexpr To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

/// The shortest text that reads back as `value`, exactly as `std::to_chars(first, last, value)`
/// writes it: plain notation unless scientific is shorter ("0.1", "1e+20", "-0"). Fails as
/// to_chars does (value_too_large, `first` unchanged) when the text does not fit.
std::to_chars_result shortestChars(char* first, char* last, float value);
std::to_chars_result shortestChars(char* first, char* last, double value);

/// Reads a number as `std::from_chars(first, last, value)` does in its general format: an
/// optional '-', digits with an optional point and exponent, "inf" or "nan"; no leading space or
/// '+'. `value` is untouched unless the result is a success.
std::from_chars_result numberFromChars(const char* first, const char* last, float& value);
std::from_chars_result numberFromChars(const char* first, const char* last, double& value);

namespace detail {
/// The same from printf and strtod, for a standard library without floating-point to_chars and
/// from_chars; here on both sides so that a test can hold them to the library's own.
std::to_chars_result printfShortestChars(char* first, char* last, float value);
std::to_chars_result printfShortestChars(char* first, char* last, double value);
std::from_chars_result strtodFromChars(const char* first, const char* last, float& value);
std::from_chars_result strtodFromChars(const char* first, const char* last, double& value);
} // namespace detail

/// shortestChars as a string.
template <class T> std::string shortestText(T value) {
    char text[64];
    return std::string(text, shortestChars(text, text + sizeof text, value).ptr);
}

} // namespace engine
