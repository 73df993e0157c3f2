#pragma once

#include "app/input/PlayerAction.hpp"
#include "platform/engine/Platform.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

/// Which frontend a session was played in.
enum class Frontend { Play, Window };

/// One file of the content folder, by its path inside the folder and a hash of its bytes.
struct ContentFile {
    std::string path; ///< with '/' between folders
    std::uint64_t hash = 0;
    bool operator==(const ContentFile&) const = default;
};

/// What a session was played with: everything that changes how the game goes.
struct RecordedFacts {
    std::string program; ///< the program's version
    Frontend frontend = Frontend::Play;
    std::uint64_t seed = 0;
    engine::RuntimePlatform platform = engine::RuntimePlatform::Android;
    int fps = 60;
    bool adsFill = true;
    bool traceAds = false;
    std::string contentFolder; ///< where the content was; for messages only
    std::vector<ContentFile> content;
    /// The settings file's bytes when the session started; nothing when there was none.
    std::optional<std::string> settings;
};

/// One input of a recorded session, at the frame count the game had when it was given.
struct RecordedInput {
    /// A line typed in `carcrash play`: any of the console's commands, the queries too.
    struct Typed {
        std::string text;
        bool operator==(const Typed&) const = default;
    };
    /// The scene hash as it was then, so that a replay finds where it went another way.
    struct Check {
        bool operator==(const Check&) const = default;
    };

    int line = 0; ///< where it stands in the recording's file
    std::uint64_t frame = 0;
    /// What was given: the window's player actions (a frame, the held driving keys, a key, a
    /// click), a typed line, or a check.
    using Given = std::variant<Typed, PlayerAction, Check>;
    Given given = Typed{};
    /// The scene hash just before a command (a typed line, or an action written as a command)
    /// ran, or of a check.
    std::uint64_t hash = 0;
};

/// A recording: the facts, the inputs in order, and how the game stood at its end. A recording
/// cut short (by a kill, after its header) has no end line: `cutAfterLine` is then the last line
/// it holds whole, and the inputs are those up to there.
struct Recording {
    RecordedFacts facts;
    std::vector<RecordedInput> inputs;
    std::optional<int> cutAfterLine;
    int endLine = 0;
    std::uint64_t endFrame = 0;
    std::uint64_t endHash = 0;
};

/// The format's version, the number on the first line.
inline constexpr int kRecordingFormat = 1;
/// The largest recording read, in bytes: some fifteen hours of a window's frames, and small
/// enough that its inputs held in memory stay well under a gigabyte.
inline constexpr std::size_t kRecordingLimit = std::size_t{64} << 20;
/// A frame number past this (about five years at 60 frames a second) is no real session's.
inline constexpr std::uint64_t kLongestRecording = 10'000'000'000;

/// The recording in `text`, read from the file `name`: nothing, with `error` set to
/// "NAME:LINE: what is wrong", when it is not a recording of this format. One whose header is
/// whole and whose text ends before its end line is read up to its last whole line (see
/// Recording::cutAfterLine). Any bytes are safe to give.
std::optional<Recording> parseRecording(std::string_view text, const std::string& name,
                                        std::string& error);
/// The recording in `file` (a regular file within kRecordingLimit), as parseRecording.
std::optional<Recording> readRecording(const std::filesystem::path& file, std::string& error);

/// A hash as the recording writes it: 16 hex digits.
std::string hashText(std::uint64_t hash);
/// The header lines of a recording, up to and including "begin".
std::string headerText(const RecordedFacts& facts);
/// Whether the input is written with the scene hash: a command (typed, or an action written as
/// one) or a check.
bool carriesHash(const RecordedInput& input);
/// One input as its line, with its end. Clicks, slides, skipped ads and key taps are written
/// as commands (with the scene hash), the other actions in lines of their own.
std::string inputText(const RecordedInput& input);
/// The last line of a recording.
std::string endText(std::uint64_t frame, std::uint64_t hash);

} // namespace app
