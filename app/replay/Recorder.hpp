#pragma once

#include "app/replay/Recording.hpp"
#include "app/session/GameSession.hpp"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

namespace app {

/// Writes a recording of a session as it is played (the format is in README.md, "Recording
/// and replaying a session"). Each line goes to the file as soon as it is known, so that a
/// session that ends badly still leaves what it played; only `finish` writes the end line that
/// makes the recording whole.
class Recorder {
public:
    /// The facts of a session about to start with `options`: its seed, platform, clock, ads
    /// fill, the content folder's files and the settings file's bytes as they are now. Nothing,
    /// with `error` set, when the settings file is there but cannot be read.
    static std::optional<RecordedFacts> describe(const SessionOptions& options, Frontend frontend,
                                                 std::string program, bool traceAds,
                                                 std::string& error);
    /// Creates (or replaces) `file` and writes the header; null with `error` set when it cannot.
    static std::unique_ptr<Recorder> open(const std::filesystem::path& file,
                                          const RecordedFacts& facts, std::string& error);

    /// A line typed in `carcrash play`, just before it runs.
    void typed(engine::Engine& engine, std::string_view line);
    /// A player action of the window, just before it is applied. The held driving keys come
    /// every frame and are written only when they change; every kCheckEvery frames (Step) the
    /// scene hash is written before the frame.
    void action(engine::Engine& engine, const PlayerAction& action);

    /// How many of the window's frames pass between two checks of the scene (a second at 60
    /// frames a second), so that a replay that goes another way is found near where it did.
    static constexpr int kCheckEvery = 60;
    /// Writes the end line with the frame and the scene as they are now. False, with `error`
    /// set, when any line could not be written.
    bool finish(engine::Engine& engine, std::string& error);

private:
    Recorder(std::filesystem::path file, std::ofstream out);
    void write(const RecordedInput& input);

    std::filesystem::path file_;
    std::ofstream out_;
    PlayerAction::Drive held_; // the held driving keys written last
    int steps_ = 0;
};

} // namespace app
