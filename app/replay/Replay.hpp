#pragma once

#include "app/replay/Recording.hpp"
#include "app/report/LogPrinter.hpp"
#include "app/session/GameSession.hpp"
#include "platform/engine/TempFolder.hpp"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace app {

class CommandInterpreter;

/// `carcrash replay FILE`: plays a recorded session again, headless, so that it prints the
/// same log as the session did. The recording's seed, platform, clock, ads fill and ads trace
/// are used, and its settings file's bytes in a private folder (removed at the end), so that
/// the user's own settings are neither read nor changed. The replay checks, at every recorded
/// command and check and at the end, that the frame and the scene hash are the recorded ones. Its
/// own messages go to the error stream, so that the output stream is the session's log alone.
class Replay {
public:
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    /// Reads `file` and sets `options` (whose content folder, sound and ads trace are kept) to
    /// what the recording says. A recording made by another version of the program or on
    /// other content is refused, after printing what differs, unless `force` is set: then the
    /// difference is a warning, and a replay that goes another way is told once and goes on.
    /// Null, after printing why, when the file is not a recording or cannot be replayed.
    static std::unique_ptr<Replay> prepare(const std::filesystem::path& file,
                                           const std::string& program, bool force,
                                           SessionOptions& options, const LogPrinter& printer);

    /// The program's options whose values a replay takes from the recording ("--seed", ...): a
    /// command line that gives one of them is refused.
    static std::span<const std::string_view> recordedOptions();

    /// Plays the inputs on `session`, which was started with the options `prepare` set.
    /// 0 when the replay went as recorded; 1 after printing where it went another way.
    int run(GameSession& session, CommandInterpreter& interpreter);

private:
    Replay(Recording recording, std::string file, bool force);
    /// Whether the game is where the recording says (the frame, and the scene when `hash` is
    /// given); when not, prints where it went another way. True after a forced replay has
    /// gone another way, since it goes on regardless.
    bool onTrack(GameSession& session, const LogPrinter& printer, int line, std::uint64_t frame,
                 std::optional<std::uint64_t> hash);

    Recording recording_;
    std::string file_;
    bool force_;
    bool wentAnotherWay_ = false;
    engine::TempFolder folder_; // the private settings file's folder
};

} // namespace app
