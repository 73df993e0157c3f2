#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// `text` as a JSON string literal, quotes included; bytes that are not valid UTF-8 show as
/// \xHH (see printable()).
std::string jsonString(std::string_view text);

/// Builds one JSON object, member by member, in the order they are added.
class JsonObject {
public:
    JsonObject& add(std::string_view key, std::string_view value);
    JsonObject& add(std::string_view key, const char* value) {
        return add(key, std::string_view(value));
    }
    JsonObject& add(std::string_view key, double value);
    JsonObject& add(std::string_view key, std::int64_t value);
    JsonObject& add(std::string_view key, int value) {
        return add(key, static_cast<std::int64_t>(value));
    }
    JsonObject& add(std::string_view key, std::uint64_t value);
    JsonObject& add(std::string_view key, bool value);
    JsonObject& add(std::string_view key, const std::vector<std::string>& values);
    JsonObject& add(std::string_view key, const std::vector<JsonObject>& objects);
    /// A value already written as JSON (an object, an array, null).
    JsonObject& addJson(std::string_view key, std::string_view json);
    JsonObject& addNull(std::string_view key) { return addJson(key, "null"); }
    /// Appends the members of `other`.
    JsonObject& merge(const JsonObject& other);

    /// The object, on one line.
    std::string str() const { return "{" + members_ + "}"; }

private:
    JsonObject& member(std::string_view key, std::string_view json);
    std::string members_;
};

} // namespace app
