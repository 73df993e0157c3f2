/*
 * Hooks a handler to the engine's frame end that writes a line per frame, and a second one to the
 * session's restart that moves the first to the new engine.
 */
#include "app/session/FrameHashLog.hpp"

#include "app/session/GameSession.hpp"
#include "app/session/SceneHash.hpp"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace app {

std::unique_ptr<FrameHashLog> FrameHashLog::open(const std::filesystem::path& file,
                                                 GameSession& session, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write the frame hashes to " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<FrameHashLog> log(new FrameHashLog(file, std::move(out)));
    log->follow(session.engine());
    // The raw pointer stays good when the unique_ptr moves to the caller, and the log owns the
    // connection that holds it.
    log->restarts_ =
        session.onRestart([raw = log.get()](engine::Engine& engine) { raw->follow(engine); });
    return log;
}

FrameHashLog::FrameHashLog(std::filesystem::path file, std::ofstream out)
    : file_(std::move(file)), out_(std::move(out)) {}

void FrameHashLog::follow(engine::Engine& engine) {
    frames_ = engine.frameEnded().connect([this, &engine] {
        // The longest line takes 20 + 1 + 16 + 1 characters and a terminator, 39 bytes.
        char line[48];
        std::snprintf(line, sizeof line, "%" PRIu64 " %016" PRIx64 "\n",
                      static_cast<std::uint64_t>(engine.time().frameCount()), sceneHash(engine));
        out_ << line;
    });
}

bool FrameHashLog::close(std::string& error) {
    frames_.disconnect();
    restarts_.disconnect();
    out_.close();
    // The stream keeps its error state, so this one check also catches a write that failed frames
    // ago.
    if (out_.fail()) {
        error = "could not write the frame hashes to " + file_.string() + " whole";
        return false;
    }
    return true;
}

} // namespace app
