/*
 * Turns log entries, narration and the program's own messages into lines of text or JSON. `print`
 * and `narrate` put the frame and time on each line and obey the filter; `line`, `problem` and
 * `report` do neither. `line` and `problem` share `write` and differ only in the stream. Each line
 * is flushed as it is written, so output shows up at once even when the stream is a pipe or a
 * file.
 */
#include "app/report/LogPrinter.hpp"

#include "app/report/PrintableText.hpp"

#include <cstdio>
#include <ostream>

namespace app {

namespace {

std::string textPrefix(std::uint64_t frame, double time) {
    char text[64];
    // Frame 12 at 0.2 seconds gives `[frame 12 | 0.200s] `. The cast matches `%llu` on platforms
    // where the 64-bit type is not `unsigned long long`.
    std::snprintf(text, sizeof text, "[frame %llu | %.3fs] ",
                  static_cast<unsigned long long>(frame), time);
    return text;
}

JsonObject timed(std::string_view kind, std::uint64_t frame, double time) {
    return JsonObject().add("kind", kind).add("frame", frame).add("time", time);
}

// A value for a JSON line: cut as a text line is, its invalid UTF-8 escaped (a JSON document
// is UTF-8), its control characters left to the JSON writer.
std::string jsonText(std::string_view text) {
    return printable(text, kPrintedLimit, Controls::Keep);
}

} // namespace

std::string LogPrinter::format(const engine::LogEntry& entry, LogFormat format) {
    const std::string_view level = engine::levelName(entry.level);
    if (format == LogFormat::Json) {
        return timed("log", entry.frame, entry.time)
            .add("level", level)
            .add("message", jsonText(entry.message))
            .str();
    }
    return textPrefix(entry.frame, entry.time) + std::string(level) + ": " +
           printable(entry.message);
}

// The search sees the bare message, before prefix and level are added, so a filter on a level name
// or frame number matches only if the message itself contains it.
bool LogPrinter::filtered(const std::string& text) const {
    return !filter_.empty() && text.find(filter_) == std::string::npos;
}

void LogPrinter::print(const engine::LogEntry& entry) const {
    if (!filtered(entry.message)) {
        out_ << format(entry, format_) << '\n' << std::flush;
    }
}

void LogPrinter::narrate(std::uint64_t frame, double time, const std::string& text) const {
    if (filtered(text)) {
        return;
    }
    if (format_ == LogFormat::Json) {
        out_ << timed("narration", frame, time).add("text", jsonText(text)).str() << '\n';
    } else {
        out_ << textPrefix(frame, time) << "-- " << printable(text) << '\n';
    }
    out_ << std::flush;
}

void LogPrinter::write(std::ostream& to, std::string_view kind, const std::string& text,
                       JsonObject members) const {
    // `members` follow "kind" and "text" and should not reuse those keys, as `merge` does not look
    // for repeats. In text form both the kind and the members are dropped.
    if (format_ == LogFormat::Json) {
        to << JsonObject().add("kind", kind).add("text", jsonText(text)).merge(members).str()
           << '\n';
    } else {
        to << printable(text) << '\n';
    }
    to << std::flush;
}

void LogPrinter::line(std::string_view kind, const std::string& text, JsonObject members) const {
    write(out_, kind, text, std::move(members));
}

void LogPrinter::problem(std::string_view kind, const std::string& text, JsonObject members) const {
    write(err_, kind, text, std::move(members));
}

void LogPrinter::report(const std::string& text, const JsonObject& json) const {
    if (format_ == LogFormat::Json) {
        out_ << json.str() << '\n';
    } else {
        out_ << text;
        // A report that ends in a newline gets no second one, and an empty report prints nothing
        // as text.
        if (!text.empty() && text.back() != '\n') {
            out_ << '\n';
        }
    }
    out_ << std::flush;
}

} // namespace app
