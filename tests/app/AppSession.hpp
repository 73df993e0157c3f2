#pragma once

#include "app/console/CommandInterpreter.hpp"
#include "support/BundledContent.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

/// A game session on the bundled content, with the settings in memory only, and an interpreter
/// that prints into `out` (problems into `err`).
struct AppSession {
    std::ostringstream out;
    std::ostringstream err;
    app::LogPrinter printer{out, err, app::LogFormat::Text};
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::CommandInterpreter> interpreter;

    /// With no settings file, the settings live in memory only.
    explicit AppSession(std::filesystem::path settingsFile = {}) {
        app::SessionOptions options;
        options.settingsFile = std::move(settingsFile);
        options.contentDir = testing_support::bundledContent();
        std::vector<scenedata::Diagnostic> errors;
        session = app::GameSession::start(options, errors);
        EXPECT_TRUE(errors.empty()) << errors.front().text();
        interpreter = std::make_unique<app::CommandInterpreter>(*session, printer);
    }
    app::CommandResult run(const std::string& line) { return interpreter->execute(line); }
    /// Runs each line, failing the test at the first that does not succeed.
    void play(std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            const auto r = run(line);
            ASSERT_EQ(r.status, app::CommandResult::Status::Ok) << line << ": " << r.message;
        }
    }
    /// What was printed since the last call.
    std::string take() {
        std::string text = out.str();
        out.str("");
        return text;
    }
};
