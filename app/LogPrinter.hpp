#pragma once

#include "platform/engine/Log.hpp"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace app {

enum class LogFormat { Text, Json };

/// Prints the game's log lines, each with its frame number, game time and level, as text
/// ("[frame 12 | 0.200s] info: message") or as one JSON object per line. A filter shows only
/// the lines that contain a text and reach a level.
class LogPrinter {
public:
    LogPrinter(std::ostream& out, LogFormat format) : out_(out), format_(format) {}

    void print(const engine::LogEntry& entry) const;
    /// Prints the program's own telling of what happened at `frame`, beside the game's lines
    /// ("[frame 12 | 0.200s] -- text"); the filter applies to it too.
    void narrate(std::uint64_t frame, double time, const std::string& text) const;
    /// Only lines containing `text` are printed; an empty text shows every line.
    void setFilter(std::string text) { filter_ = std::move(text); }
    void setMinimumLevel(engine::LogLevel level) { minimum_ = level; }
    const std::string& filter() const { return filter_; }

    /// One entry as text, without the filter.
    static std::string format(const engine::LogEntry& entry, LogFormat format);

private:
    std::ostream& out_;
    LogFormat format_;
    std::string filter_;
    engine::LogLevel minimum_ = engine::LogLevel::Info;
};

/// `text` as a JSON string literal, quotes included.
std::string jsonString(const std::string& text);

} // namespace app
