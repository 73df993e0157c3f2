#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

/// A byte that is written as a backslash and a letter of its own: '\n' as "\n".
struct NamedEscape {
    char byte;
    char letter;
};

/// How a text format escapes bytes with a backslash: the bytes with a letter of their own, and
/// the bytes written by number (a prefix and the byte's value in two hexadecimal digits). Every
/// other byte is written as it is. The stored settings, JSON strings and printed lines each have
/// rules of their own, written by this one routine.
struct EscapeRules {
    std::span<const NamedEscape> named;
    /// Which of the other bytes are written by number; none when null.
    bool (*byNumber)(unsigned char byte) = nullptr;
    /// What stands before the two digits of a byte written by number.
    std::string_view numberPrefix = "\\x";
    /// The hexadecimal digits from 0 to 15, in the case the format writes them.
    std::string_view digits = "0123456789ABCDEF";

    /// Appends `text` to `out`, escaped.
    void append(std::string& out, std::string_view text) const;
    /// Appends `byte` to `out` written by number, whatever `byNumber` says of it.
    void appendNumber(std::string& out, unsigned char byte) const;
    /// The byte that a backslash and `letter` stand for; nothing when no byte has that letter.
    std::optional<char> byteOf(char letter) const;
};

} // namespace engine
