/*
 * Turns log entries and narration into single output lines, as text or as JSON. Both print and
 * narrate test the filter first, then build a line from a shared prefix and an escaped message,
 * and flush it. Text messages go through printable, JSON strings through jsonString.
 */
#include "app/LogPrinter.hpp"

#include "app/PrintableText.hpp"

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

namespace {

std::string timeText(double time) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", time);
    return text;
}

std::string textPrefix(std::uint64_t frame, double time) {
    return "[frame " + std::to_string(frame) + " | " + timeText(time) + "s] ";
}

// Leaves the object open, so the caller adds its own fields and the closing brace. The kind is
// written without escaping and must be a plain word.
std::string jsonPrefix(std::string_view kind, std::uint64_t frame, double time) {
    return "{\"kind\":\"" + std::string(kind) + "\",\"frame\":" + std::to_string(frame) +
           ",\"time\":" + timeText(time);
}

} // namespace

std::string LogPrinter::format(const engine::LogEntry& entry, LogFormat format) {
    const std::string level(engine::levelName(entry.level));
    if (format == LogFormat::Json) {
        return jsonPrefix("log", entry.frame, entry.time) + ",\"level\":" + jsonString(level) +
               ",\"message\":" + jsonString(entry.message) + "}";
    }
    return textPrefix(entry.frame, entry.time) + level + ": " + printable(entry.message);
}

// The filter looks at the raw text, before any escaping. The minimum level plays no part here, as
// narration has none.
void LogPrinter::narrate(std::uint64_t frame, double time, const std::string& text) const {
    if (!filter_.empty() && text.find(filter_) == std::string::npos) {
        return;
    }
    if (format_ == LogFormat::Json) {
        out_ << jsonPrefix("narration", frame, time) << ",\"text\":" << jsonString(text) << "}\n";
    } else {
        out_ << textPrefix(frame, time) << "-- " << printable(text) << '\n';
    }
    out_ << std::flush;
}

void LogPrinter::print(const engine::LogEntry& entry) const {
    // Relies on the levels being declared from least to most severe.
    if (entry.level < minimum_) {
        return;
    }
    if (!filter_.empty() && entry.message.find(filter_) == std::string::npos) {
        return;
    }
    out_ << format(entry, format_) << '\n' << std::flush;
}

} // namespace app
