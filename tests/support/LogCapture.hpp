#pragma once

#include "platform/engine/Log.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

/// An in-memory sink of a log: records every entry written while it lives, the lines the log
/// kept from before there was a sink too. Header-only, so that the fuzz targets, which do not
/// link GoogleTest, can use it as the tests do.
class LogCapture {
public:
    explicit LogCapture(engine::Log& log) {
        // Connected in the body: the sink may be handed earlier lines at once.
        sink_ = log.addSink([this](const engine::LogEntry& e) { entries_.push_back(e); });
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<engine::LogEntry>& entries() const { return entries_; }

    /// The messages, in the order written.
    std::vector<std::string> messages() const {
        return messagesWhere([](const engine::LogEntry&) { return true; });
    }
    /// The messages of one level, in the order written.
    std::vector<std::string> messages(engine::LogLevel level) const {
        return messagesWhere([level](const engine::LogEntry& e) { return e.level == level; });
    }
    bool contains(std::string_view message) const { return count(message) > 0; }
    bool contains(engine::LogLevel level, std::string_view message) const {
        return std::any_of(entries_.begin(), entries_.end(), [&](const engine::LogEntry& e) {
            return e.level == level && e.message == message;
        });
    }
    std::size_t count(std::string_view message) const {
        return static_cast<std::size_t>(
            std::count_if(entries_.begin(), entries_.end(),
                          [&](const engine::LogEntry& e) { return e.message == message; }));
    }
    void clear() { entries_.clear(); }

private:
    template <class Keep> std::vector<std::string> messagesWhere(Keep keep) const {
        std::vector<std::string> out;
        for (const engine::LogEntry& e : entries_) {
            if (keep(e)) {
                out.push_back(e.message);
            }
        }
        return out;
    }

    std::vector<engine::LogEntry> entries_;
    engine::Connection sink_;
};

} // namespace testing_support
