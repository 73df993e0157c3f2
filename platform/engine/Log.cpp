#include "platform/engine/Log.hpp"

#include "platform/engine/EnumNames.hpp"

#include <utility>

namespace engine {

namespace {
constexpr auto kLevelNames = enumNames<LogLevel>(
    {{LogLevel::Info, "info"}, {LogLevel::Warning, "warning"}, {LogLevel::Error, "error"}}, "info");
} // namespace

std::string_view levelName(LogLevel level) {
    return kLevelNames.name(level);
}

std::optional<LogLevel> parseLevel(std::string_view name) {
    return kLevelNames.parse(name);
}

std::string_view boolText(bool value) {
    return value ? "True" : "False";
}

void Log::write(LogLevel level, std::string message) {
    LogEntry entry{level, std::move(message), 0, 0};
    if (stamp_) {
        stamp_(entry);
    }
    if (sinks_.size() == 0) {
        early_.push_back(std::move(entry));
        return;
    }
    sinks_.raise(entry);
}

Connection Log::addSink(Sink sink) {
    Connection connection = sinks_.connect(std::move(sink));
    // Lines are kept only while there is no sink, so this one is the only one to hear them.
    for (const LogEntry& e : std::exchange(early_, {})) {
        sinks_.raise(e);
    }
    return connection;
}

} // namespace engine
