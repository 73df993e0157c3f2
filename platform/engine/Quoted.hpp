#pragma once

#include <string>
#include <string_view>

namespace engine {

/// `text` between two `quote` marks, as messages name what they found: 'text'.
inline std::string quoted(std::string_view text, char quote = '\'') {
    std::string out;
    out.reserve(text.size() + 2);
    out += quote;
    out += text;
    out += quote;
    return out;
}

} // namespace engine
