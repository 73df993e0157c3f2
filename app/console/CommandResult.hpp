#pragma once

#include <string>

namespace app {

/// The result of one command.
struct CommandResult {
    enum class Status { Ok, Error, Failed, Quit };
    Status status = Status::Ok;
    /// For Error: what was wrong with the command. For Failed: "expected …, got …".
    std::string message;

    static CommandResult ok() { return {}; }
    static CommandResult error(std::string message) { return {Status::Error, std::move(message)}; }
    static CommandResult failed(std::string message) {
        return {Status::Failed, std::move(message)};
    }
};

} // namespace app
