#pragma once

#include "platform/engine/Event.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace app {

class GameSession;

/// Writes the scene hash (see sceneHash) after every frame of a session to a file, one line a
/// frame: the frame count and the hash in hexadecimal, e.g. "375 9f0c1e22a4b7d310". It follows
/// the session through restarts (the frame count starts over with the new engine). Two runs
/// whose files are the same went the same way, frame by frame, even in two processes.
class FrameHashLog {
public:
    /// Null, with `error` saying why, when the file cannot be written.
    static std::unique_ptr<FrameHashLog> open(const std::filesystem::path& file,
                                              GameSession& session, std::string& error);
    FrameHashLog(const FrameHashLog&) = delete;
    FrameHashLog& operator=(const FrameHashLog&) = delete;

    /// Writes what is left and closes the file; false, with `error`, when it was not written
    /// whole.
    bool close(std::string& error);

private:
    FrameHashLog(std::filesystem::path file, std::ofstream out);
    void follow(engine::Engine& engine);

    std::filesystem::path file_;
    std::ofstream out_;
    engine::Connection frames_;
    engine::Connection restarts_;
};

} // namespace app
