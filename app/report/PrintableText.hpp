#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

/// The longest part of a value that a printed line shows, in bytes.
inline constexpr std::size_t kPrintedLimit = 2000;

/// What `printable` does with control characters: escape them for a terminal, or keep them for
/// a writer that escapes them its own way (a JSON string).
enum class Controls { Escape, Keep };

/// `text` made safe to print as one line of a terminal or a log: valid UTF-8 stays as it is;
/// a newline, carriage return and tab show as \n, \r and \t, any other control character
/// (NUL, ESC, DEL, C1 controls) and every byte that is not valid UTF-8 as \xHH. With
/// `Controls::Keep` only the bytes that are not valid UTF-8 are escaped. Past `limit` bytes of
/// `text` the rest is left out and counted: "… (12345 more bytes)".
std::string printable(std::string_view text, std::size_t limit = kPrintedLimit,
                      Controls controls = Controls::Escape);

} // namespace app
