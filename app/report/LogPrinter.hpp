#pragma once

#include "app/report/Json.hpp"
#include "platform/engine/Log.hpp"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace app {

enum class LogFormat { Text, Json };

/// Prints every line the program writes, as text or, with `LogFormat::Json`, as one JSON object
/// per line with a "kind" member (README.md lists the kinds and their members). Text lines are
/// printable (see printable()); reports print as they are made:
///   - the game's log lines, each with its frame number, game time and level
///     ("[frame 12 | 0.200s] info: message"), and the program's telling of what happened beside
///     them ("[frame 12 | 0.200s] -- text"); a filter shows only those that contain a text;
///   - the program's own lines (reports, answers, notes) on the output stream;
///   - problems (command errors in scripts, content faults) on the error stream.
class LogPrinter {
public:
    LogPrinter(std::ostream& out, LogFormat format) : LogPrinter(out, out, format) {}
    LogPrinter(std::ostream& out, std::ostream& err, LogFormat format)
        : out_(out), err_(err), format_(format) {}

    LogFormat format() const { return format_; }

    /// A line of the game's log.
    void print(const engine::LogEntry& entry) const;
    /// The program's own telling of what happened at `frame`, beside the game's lines.
    void narrate(std::uint64_t frame, double time, const std::string& text) const;
    /// Only game lines and tellings containing `text` are printed; an empty text shows all.
    void setFilter(std::string text) { filter_ = std::move(text); }
    const std::string& filter() const { return filter_; }

    /// One line of the program's own: `text` as it is, or {"kind":KIND,"text":TEXT, ...members}.
    void line(std::string_view kind, const std::string& text, JsonObject members = {}) const;
    /// A report: `text` (which may span lines) as it is, or `json` (which holds its own kind).
    void report(const std::string& text, const JsonObject& json) const;
    /// A problem, on the error stream: as `line`.
    void problem(std::string_view kind, const std::string& text, JsonObject members = {}) const;

    /// One game line as it is printed, without the filter.
    static std::string format(const engine::LogEntry& entry, LogFormat format);

private:
    void write(std::ostream& to, std::string_view kind, const std::string& text,
               JsonObject members) const;
    bool filtered(const std::string& text) const;

    std::ostream& out_;
    std::ostream& err_;
    LogFormat format_;
    std::string filter_;
};

} // namespace app
