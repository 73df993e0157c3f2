#include "platform/scenedata/FieldKind.hpp"

#include "platform/scenedata/Registry.hpp"

#include <charconv>

namespace scenedata::detail {

std::string kindName(const Registry& registry, std::type_index type) {
    return registry.kindName(type);
}

std::string showFloat(float v) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string showFloats(std::initializer_list<float> values) {
    std::string out = "[";
    for (const float v : values) {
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
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

} // namespace scenedata::detail
