/*
 * Builds the text that the kinds' `show` functions give for floats, float lists and strings, and
 * passes kind-name lookups on to the Registry.
 */
#include "platform/scenedata/FieldKind.hpp"

#include "platform/engine/StandardLibrary.hpp"
#include "platform/scenedata/Registry.hpp"

#include <charconv>

namespace scenedata::detail {

std::string kindName(const Registry& registry, std::type_index type) {
    return registry.kindName(type);
}

std::string showFloat(float v) {
    return engine::shortestText(v);
}

std::string showFloats(std::initializer_list<float> values) {
    std::string out = "[";
    for (const float v : values) {
        // The bracket alone is one character, so anything longer means a value precedes this one.
        if (out.size() > 1) {
            out += ", ";
        }
        out += showFloat(v);
    }
    out += ']';
    return out;
}

std::string showString(const std::string& v) {
    std::string out = "\"";
    for (const char c : v) {
        // Quotes and backslashes get a backslash, so `a"b` shows as `"a\"b"`; line breaks pass
        // through unchanged.
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

} // namespace scenedata::detail
