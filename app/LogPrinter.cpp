#include "app/LogPrinter.hpp"

#include <cstdio>
#include <ostream>

namespace app {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

std::string LogPrinter::format(const engine::LogEntry& entry, LogFormat format) {
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", entry.time);
    const std::string level(engine::levelName(entry.level));
    if (format == LogFormat::Json) {
        return "{\"frame\":" + std::to_string(entry.frame) + ",\"time\":" + time +
               ",\"level\":" + jsonString(level) + ",\"message\":" + jsonString(entry.message) +
               "}";
    }
    return "[frame " + std::to_string(entry.frame) + " | " + time + "s] " + level + ": " +
           entry.message;
}

void LogPrinter::print(const engine::LogEntry& entry) const {
    if (entry.level < minimum_) {
        return;
    }
    if (!filter_.empty() && entry.message.find(filter_) == std::string::npos) {
        return;
    }
    out_ << format(entry, format_) << '\n' << std::flush;
}

} // namespace app
