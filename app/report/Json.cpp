/*
 * Writes JSON as text, with no document tree behind it. Each `add` turns its value into JSON and
 * hands it to `member`, which appends it to the one string `members_`; `str` only puts the braces
 * round it. Objects nest by being written out first and inserted as text.
 */
#include "app/report/Json.hpp"

#include "app/report/PrintableText.hpp"
#include "platform/engine/EscapeRules.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace app {

namespace {

// `items` as a JSON array, each written by `write`.
template <class T, class Write> std::string array(const std::vector<T>& items, Write write) {
    std::string out = "[";
    for (const T& item : items) {
        // More than the opening bracket means an item came before, so a comma is due; an empty
        // vector gives `[]`.
        if (out.size() > 1) {
            out += ',';
        }
        out += write(item);
    }
    return out + "]";
}

// A JSON string's escapes: the quote, the backslash and the line controls by letter, the other
// control characters as \u00XX.
constexpr std::array<engine::NamedEscape, 5> kJsonNamed{
    {{'"', '"'}, {'\\', '\\'}, {'\n', 'n'}, {'\r', 'r'}, {'\t', 't'}}};
// The parameter is unsigned so that bytes from 0x80 up, parts of UTF-8 characters, do not count as
// negative and so as controls.
bool jsonControl(unsigned char c) {
    return c < 0x20;
}
constexpr engine::EscapeRules kJsonEscapes{kJsonNamed, jsonControl, "\\u00", "0123456789abcdef"};

} // namespace

// `printable` runs before the escaping, so the backslash of a \xHH it writes is doubled and the
// literal stays valid JSON.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    // A JSON text is UTF-8: bytes that are not show as \xHH, as printed lines show them.
    kJsonEscapes.append(out,
                        printable(text, std::numeric_limits<std::size_t>::max(), Controls::Keep));
    out += '"';
    return out;
}

// The key is escaped here, but `json` goes in as it is and must already be valid. Repeated keys
// are not checked.
JsonObject& JsonObject::member(std::string_view key, std::string_view json) {
    if (!members_.empty()) {
        members_ += ',';
    }
    members_ += jsonString(key);
    members_ += ':';
    members_ += json;
    return *this;
}

JsonObject& JsonObject::add(std::string_view key, std::string_view value) {
    return member(key, jsonString(value));
}

JsonObject& JsonObject::add(std::string_view key, double value) {
    // JSON has no form for NaN or infinity, so they become null. Finite values get three decimals:
    // 0.2 is written 0.200.
    if (!std::isfinite(value)) {
        return addNull(key);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return member(key, text);
}

JsonObject& JsonObject::add(std::string_view key, std::int64_t value) {
    return member(key, std::to_string(value));
}

JsonObject& JsonObject::add(std::string_view key, std::uint64_t value) {
    return member(key, std::to_string(value));
}

JsonObject& JsonObject::add(std::string_view key, bool value) {
    return member(key, value ? "true" : "false");
}

JsonObject& JsonObject::add(std::string_view key, const std::vector<std::string>& values) {
    return member(key, array(values, [](const std::string& v) { return jsonString(v); }));
}

JsonObject& JsonObject::add(std::string_view key, const std::vector<JsonObject>& objects) {
    return member(key, array(objects, [](const JsonObject& o) { return o.str(); }));
}

JsonObject& JsonObject::merge(const JsonObject& other) {
    if (!other.members_.empty()) {
        members_ += (members_.empty() ? "" : ",") + other.members_;
    }
    return *this;
}

JsonObject& JsonObject::addJson(std::string_view key, std::string_view json) {
    return member(key, json);
}

} // namespace app
