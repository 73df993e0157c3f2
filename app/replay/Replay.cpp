/*
 * Plays a recorded session again and reports the first place where it departs from the recording.
 * `prepare` comes first: it reads the recording, weighs differences of program and content, and
 * sets the options with which the caller starts the session. `run` then feeds the recorded inputs
 * to that session in order, calling `onTrack` before each one and, unless the recording was cut
 * short, at the end. A departure is kept in `wentAnotherWay_`, which silences later checks and
 * decides the result. The settings folder belongs to the Replay, so the object must outlive the
 * session's use of that file.
 */
#include "app/replay/Replay.hpp"

#include "app/console/CommandInterpreter.hpp"
#include "app/replay/ContentFingerprint.hpp"
#include "app/session/SceneHash.hpp"

#include <array>
#include <cstdlib>
#include <fstream>

namespace app {

namespace {

/// A command-line option whose value a replay takes from the recording, and how it takes it.
struct RecordedOption {
    std::string_view name;
    void (*take)(const RecordedFacts& facts, SessionOptions& options);
};

// One table serves both `prepare`, which calls each `take`, and `recordedOptions`, which lists the
// names, so an option added here is taken from the recording and listed for refusal alike.
constexpr RecordedOption kRecordedOptions[] = {
    {"--seed", [](const RecordedFacts& f, SessionOptions& o) { o.seed = f.seed; }},
    {"--platform", [](const RecordedFacts& f, SessionOptions& o) { o.platform = f.platform; }},
    {"--fps", [](const RecordedFacts& f, SessionOptions& o) { o.fps = f.fps; }},
    // The settings file is the recorded bytes in a private folder, written by `prepare`.
    {"--settings", [](const RecordedFacts&, SessionOptions&) {}},
    {"--no-fill", [](const RecordedFacts& f, SessionOptions& o) { o.ads.fill = f.adsFill; }},
    {"--trace-ads",
     [](const RecordedFacts& f, SessionOptions& o) {
         // A traced recording leaves the caller's trace target alone, since the recorded fact is a
         // plain yes or no and names no target.
         if (!f.traceAds) {
             o.adsTrace = nullptr;
         }
     }},
};

} // namespace

Replay::Replay(Recording recording, std::string file, bool force)
    : recording_(std::move(recording)), file_(std::move(file)), force_(force) {}

Replay::~Replay() = default;

std::unique_ptr<Replay> Replay::prepare(const std::filesystem::path& file,
                                        const std::string& program, bool force,
                                        SessionOptions& options, const LogPrinter& printer) {
    std::string error;
    auto recording = readRecording(file, error);
    if (!recording) {
        printer.problem("error", error, JsonObject().add("file", file.string()));
        return nullptr;
    }
    const RecordedFacts& facts = recording->facts;
    std::vector<std::string> differences;
    if (facts.program != program) {
        differences.push_back("it was recorded by carcrash " + facts.program + ", this is " +
                              program);
    }
    if (const std::string content =
            contentDifference(facts.content, fingerprintContent(options.contentDir));
        !content.empty()) {
        differences.push_back("its content (in " + facts.contentFolder +
                              ") differs from the content in " + options.contentDir.string() +
                              ": " + content);
    }
    for (const std::string& difference : differences) {
        const std::string text = file.string() + ": " + difference;
        const auto members = JsonObject().add("file", file.string()).add("difference", difference);
        if (force) {
            printer.problem("warning", "warning: " + text + "; replaying it anyway (--force)",
                            members);
        } else {
            printer.problem("refused", text + "; 'replay --force' replays it anyway", members);
        }
    }
    // Refusal waits until each difference is printed, so a file that differs in program and
    // content gets two messages. It comes before `options` is touched, so a refused replay leaves
    // them as they were.
    if (!differences.empty() && !force) {
        return nullptr;
    }
    if (recording->cutAfterLine) {
        const int line = *recording->cutAfterLine;
        printer.problem("warning",
                        "warning: " + file.string() + ":" + std::to_string(line) +
                            ": the recording was cut short here (it has no end line); it is "
                            "replayed up to this line",
                        JsonObject().add("file", file.string()).add("line", line));
    }
    std::unique_ptr<Replay> replay(new Replay(std::move(*recording), file.string(), force));
    replay->folder_ = engine::TempFolder("carcrash-replay");
    if (replay->folder_.path().empty()) {
        printer.problem("error", "carcrash: cannot make a folder for the replay's settings");
        return nullptr;
    }
    // Set even when the recording holds no settings, so that the path the options had before is
    // replaced in that case too.
    options.settingsFile = replay->folder_.path() / "settings.txt";
    if (facts.settings) {
        std::ofstream out(options.settingsFile, std::ios::binary);
        // Read from `recording_`, because the local `recording` gave its contents away when the
        // Replay was built. Binary mode keeps the line ends as recorded.
        out << *replay->recording_.facts.settings;
        // The flush pushes out buffered bytes while the result can still be checked. A failed open
        // also leaves the stream in a failed state, so one test catches both.
        if (!out.flush()) {
            printer.problem("error", "carcrash: cannot write the replay's settings file " +
                                         options.settingsFile.string());
            return nullptr;
        }
    }
    for (const RecordedOption& option : kRecordedOptions) {
        option.take(replay->recording_.facts, options);
    }
    return replay;
}

std::span<const std::string_view> Replay::recordedOptions() {
    // Built on the first call and kept for the program's life, so the returned span stays valid
    // after the call.
    static const auto names = [] {
        std::array<std::string_view, std::size(kRecordedOptions)> out;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = kRecordedOptions[i].name;
        }
        return out;
    }();
    return names;
}

bool Replay::onTrack(GameSession& session, const LogPrinter& printer, int line, std::uint64_t frame,
                     std::optional<std::uint64_t> hash) {
    if (wentAnotherWay_) {
        return true;
    }
    engine::Engine& engine = session.engine();
    const std::uint64_t now = engine.time().frameCount();
    std::string how;
    // Frames are compared first, and the scene is hashed only when they agree and a hash was
    // recorded. Recorded frame 120 against frame 121 reports the frames and computes no hash.
    if (now != frame) {
        how = "the recording is at frame " + std::to_string(frame) + ", the replay at frame " +
              std::to_string(now);
    } else if (const std::uint64_t scene = hash ? sceneHash(engine) : 0; hash && scene != *hash) {
        how = "at frame " + std::to_string(frame) + " the scene is not the recorded one (hash " +
              hashText(scene) + ", recorded " + hashText(*hash) + ")";
    } else {
        return true;
    }
    wentAnotherWay_ = true;
    const std::string text = file_ + ":" + std::to_string(line) +
                             ": the replay went another way: " + how +
                             (force_ ? "; it goes on" : "; it stops here");
    printer.problem(
        force_ ? "warning" : "diverged", force_ ? "warning: " + text : text,
        JsonObject().add("file", file_).add("line", line).add("recorded", frame).add("frame", now));
    return force_;
}

int Replay::run(GameSession& session, CommandInterpreter& interpreter) {
    const LogPrinter& printer = interpreter.printer();
    // The window held the game still under an ad: its frames there were no game frames.
    session.setHeldUnderAds(recording_.facts.frontend == Frontend::Window);
    PlayerAction::Drive held;
    bool quit = false;
    for (auto input = recording_.inputs.begin(); !quit && input != recording_.inputs.end();
         ++input) {
        if (!onTrack(session, printer, input->line, input->frame,
                     carriesHash(*input) ? std::optional(input->hash) : std::nullopt)) {
            return 1;
        }
        if (const auto* typed = std::get_if<RecordedInput::Typed>(&input->given)) {
            // Quitting just ends the loop. With an uncut recording the end check still runs, so a
            // quit before the recorded end frame counts as going another way.
            quit = playLine(interpreter, typed->text).status == CommandResult::Status::Quit;
        } else if (const auto* action = std::get_if<PlayerAction>(&input->given)) {
            // As in the window: the held driving keys reach the player's car before each frame.
            if (const auto* drive = std::get_if<PlayerAction::Drive>(&action->what)) {
                // A driving input only changes what is held and reaches the car with the next
                // step: drive, step, step applies the same drive twice.
                held = *drive;
            } else if (std::holds_alternative<PlayerAction::Step>(action->what)) {
                std::string noCar;
                apply(session, held, noCar);
                apply(session, *action, noCar);
            } else {
                applyOnScreen(session, *action, printer);
            }
        }
    }
    if (recording_.cutAfterLine) {
        return wentAnotherWay_ ? 1 : 0; // no end to hold the game to
    }
    const bool atEnd =
        onTrack(session, printer, recording_.endLine, recording_.endFrame, recording_.endHash);
    // A forced `onTrack` returns true even after a departure, so the flag is tested as well to
    // give 1.
    return atEnd && !wentAnotherWay_ ? 0 : 1;
}

} // namespace app
