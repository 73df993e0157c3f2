#include "platform/engine/Log.hpp"

#include <algorithm>
#include <utility>

namespace engine {

std::string_view levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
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

LogCapture::LogCapture(Log& log) {
    // Connected in the body: the sink may be handed earlier lines at once.
    sink_ = log.addSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() = default;

std::vector<std::string> LogCapture::messages() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
        out.push_back(e.message);
    }
    return out;
}

std::vector<std::string> LogCapture::messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
        if (e.level == level) {
            out.push_back(e.message);
        }
    }
    return out;
}

bool LogCapture::contains(std::string_view message) const {
    return count(message) > 0;
}

bool LogCapture::contains(LogLevel level, std::string_view message) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.message == message; });
}

std::size_t LogCapture::count(std::string_view message) const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.message == message; }));
}

} // namespace engine
