/*
 * Turns a command's words into checked values through a cursor that moves one word at a time; a
 * failed check throws UsageError.
 */
#include "app/input/Arguments.hpp"

#include "platform/engine/StandardLibrary.hpp"

#include <charconv>
#include <cmath>

namespace app {

std::optional<double> parseNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = engine::numberFromChars(text.data(), end, value);
    // The number must use up the whole text: "12x" stops at the x and is refused, as are
    // infinities and NaN.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

const std::string& Arguments::word() {
    if (next_ == words_.size()) {
        throw UsageError{};
    }
    return words_[next_++];
}

std::optional<std::string> Arguments::optionalWord() {
    if (next_ == words_.size()) {
        return std::nullopt;
    }
    return words_[next_++];
}

double Arguments::number(double min, double max) {
    const auto value = parseNumber(word());
    if (!value || *value < min || *value > max) {
        throw UsageError{};
    }
    return *value;
}

std::optional<double> Arguments::optionalNumber(double min, double max) {
    // Nothing is returned just for a missing word; one that is there but is no number in range
    // still throws.
    if (next_ == words_.size()) {
        return std::nullopt;
    }
    return number(min, max);
}

void Arguments::end() const {
    if (next_ != words_.size()) {
        throw UsageError{};
    }
}

} // namespace app
