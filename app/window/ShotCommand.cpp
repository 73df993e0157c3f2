#include "app/window/ShotCommand.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace app {

namespace {

bool isShotName(const std::string& name) {
    return !name.empty() && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' ||
                      c == '.';
           });
}

} // namespace

void ShotCommand::install(CommandInterpreter& interpreter, GameSession& session) {
    interpreter.setCamera(
        [this, &session](const std::string& name) { return shot(name, session.engine()); });
}

CommandResult ShotCommand::shot(const std::string& name, const engine::Engine& engine) {
    if (!isShotName(name)) {
        return CommandResult::error("shot: '" + name +
                                    "' is not a picture name (letters, digits, - _ .)");
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        return CommandResult::error("shot: cannot make the folder " + folder_.string() + ": " +
                                    ec.message());
    }
    std::string problem;
    if (!view_.capture(engine).writePng(folder_ / (name + ".png"), problem)) {
        return CommandResult::error("shot: " + problem);
    }
    return CommandResult::ok();
}

} // namespace app
