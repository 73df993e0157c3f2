#pragma once

#include "app/replay/Recording.hpp"
#include "app/session/GameSession.hpp"
#include "platform/engine/OutputFile.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace app {

/// Writes a recording of a session as it is played (the format is in README.md, "Recording
/// and replaying a session"). Each line goes to "FILE.partial" beside FILE as soon as it is
/// known, so that a session that is killed still leaves what it played (which `replay` plays up
/// to its last whole line); only `finish` writes the end line that makes the recording whole and
/// renames it to FILE, so that an old recording at FILE stays until the new one is whole.
class Recorder {
public:
    /// The facts of a session about to start with `options`: its seed, platform, clock, ads
    /// fill, the content folder's files and the settings file's bytes as they are now. Nothing,
    /// with `error` set, when the settings file is there but cannot be read.
    static std::optional<RecordedFacts> describe(const SessionOptions& options, Frontend frontend,
                                                 std::string program, bool traceAds,
                                                 std::string& error);
    /// Starts the recording for `file` and writes the header; null with `error` set when it
    /// cannot (or `file` is a symlink, folder, FIFO or device). A partial recording that an
    /// earlier session left is renamed "FILE.partial-N" (the first free N), which `kept` is set
    /// to (empty when there was none).
    static std::unique_ptr<Recorder> open(const std::filesystem::path& file,
                                          const RecordedFacts& facts, std::string& error,
                                          std::filesystem::path& kept);

    /// A line typed in `carcrash play`, just before it runs.
    void typed(engine::Engine& engine, std::string_view line);
    /// A player action of the window, just before it is applied. The held driving keys come
    /// every frame and are written only when they change; every kCheckEvery frames (Step) the
    /// scene hash is written before the frame.
    void action(engine::Engine& engine, const PlayerAction& action);

    /// How many of the window's frames pass between two checks of the scene (a second at 60
    /// frames a second), so that a replay that goes another way is found near where it did.
    static constexpr int kCheckEvery = 60;
    /// Writes the end line with the frame and the scene as they are now and renames the
    /// recording to its file. False, with `error` set, when any line could not be written or the
    /// rename failed (the partial file is then left).
    bool finish(engine::Engine& engine, std::string& error);

private:
    explicit Recorder(engine::OutputFile out) : out_(std::move(out)) {}
    void write(const RecordedInput& input);

    engine::OutputFile out_;
    bool failed_ = false;      // a line could not be written
    PlayerAction::Drive held_; // the held driving keys written last
    int steps_ = 0;
};

} // namespace app
