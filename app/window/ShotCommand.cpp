/*
 * Answers the interpreter's request for a picture by drawing the game off screen and putting the
 * PNG into one folder. The callback given to the interpreter holds references to this object, the
 * session and the interpreter, so it may run only while all three live. A shot checks the name,
 * the folder and the target file before it draws, and the first step that fails ends it with an
 * error.
 */
#include "app/window/ShotCommand.hpp"

#include "platform/engine/OutputFile.hpp"

#include <algorithm>
#include <cctype>
#include <new>
#include <system_error>

namespace app {

namespace {

bool isShotName(const std::string& name) {
    return !name.empty() && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               // The cast is needed because isalnum takes no negative value, which a plain char
               // outside ASCII may be.
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' ||
                      c == '.';
           });
}

} // namespace

void ShotCommand::install(CommandInterpreter& interpreter, GameSession& session) {
    interpreter.setCamera([this, &session, &interpreter](const std::string& name) {
        // The engine is asked for at each shot, since a restart gives the session a new one.
        CommandResult result = shot(name, session.engine());
        for (const std::string& problem : view_.view().untoldPictureProblems()) {
            interpreter.printer().problem("warning", "carcrash: warning: " + problem);
        }
        return result;
    });
}

CommandResult ShotCommand::shot(const std::string& name, const engine::Engine& engine) {
    if (!isShotName(name)) {
        return CommandResult::error("shot: '" + name +
                                    "' is not a picture name (letters, digits, - _ .)");
    }
    std::error_code ec;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        return CommandResult::error("shot: cannot make the folder " + folder_.string() + ": " +
                                    ec.message());
    }
    const std::filesystem::path file = folder_ / (name + ".png");
    const auto cannotWrite = [&](const std::string& why) {
        return CommandResult::error("shot: cannot write " + file.string() + ": " + why);
    };
    // Asked before drawing, so a target that cannot be written costs no picture.
    if (auto why = engine::OutputFile::refusal(file)) {
        return cannotWrite(*why);
    }
    std::string problem;
    std::optional<std::string> png;
    try {
        png = view_.capture(engine).encodePng(problem);
    } catch (const std::bad_alloc&) {
        problem = "out of memory while drawing the picture";
    }
    if (!png) {
        return cannotWrite(problem);
    }
    if (auto why = engine::replaceFile(file, *png)) {
        return cannotWrite(*why);
    }
    return CommandResult::ok();
}

} // namespace app
