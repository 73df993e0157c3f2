#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace app {

/// Thrown by Arguments when the words do not fit the command; the interpreter answers it with
/// the command's usage line.
struct UsageError {};

/// Reads a command's words in order, after the command's own name. Every read that finds no
/// word where one is needed, a word that is not a number where a number is needed, or a number
/// outside its range throws UsageError; so does `end` when words are left over. Handlers read
/// every argument and call `end` before they change anything.
class Arguments {
public:
    explicit Arguments(std::span<const std::string> words) : words_(words) {}

    /// The next word.
    const std::string& word();
    /// The next word, or nothing at the end of the line.
    std::optional<std::string> optionalWord();
    /// The next word as a finite number within [min, max].
    double number(double min = -kLimit, double max = kLimit);
    /// The next word as a number within [min, max], or nothing at the end of the line.
    std::optional<double> optionalNumber(double min = -kLimit, double max = kLimit);
    /// Throws when a word is left.
    void end() const;
    /// Words not read yet.
    std::size_t left() const { return words_.size() - next_; }

    static constexpr double kLimit = 1e300;

private:
    std::span<const std::string> words_;
    std::size_t next_ = 0;
};

/// `text` as a finite number, or nothing when it is not one in full.
std::optional<double> parseNumber(const std::string& text);

} // namespace app
