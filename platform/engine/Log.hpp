#pragma once

#include "platform/engine/Event.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// "info", "warning" or "error".
std::string_view levelName(LogLevel level);
/// The level of one of those names; nothing for another text.
std::optional<LogLevel> parseLevel(std::string_view name);

/// The text of a bool in log lines: "True" or "False".
std::string_view boolText(bool value);

/// One line of the log, stamped with the frame and the game time at which it was written.
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string message;
    std::uint64_t frame = 0;
    double time = 0; ///< seconds of scaled game time since start
};

/// The engine's log: three levels, plain string messages, any number of sinks.
/// Sinks are called synchronously, in the order they were added. Lines written while there is
/// no sink (during the engine's start-up, say) are kept and handed to the first sink added.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;
    using Stamp = std::function<void(LogEntry&)>;

    void info(std::string message) { write(LogLevel::Info, std::move(message)); }
    void warning(std::string message) { write(LogLevel::Warning, std::move(message)); }
    void error(std::string message) { write(LogLevel::Error, std::move(message)); }
    void write(LogLevel level, std::string message);

    /// Adds a sink for as long as the returned connection lives.
    Connection addSink(Sink sink);

    /// Sets how entries get their frame and time (the engine sets this to its clock).
    void setStamp(Stamp stamp) { stamp_ = std::move(stamp); }

private:
    Event<const LogEntry&> sinks_;
    std::vector<LogEntry> early_;
    Stamp stamp_;
};

} // namespace engine
