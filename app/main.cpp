#include "app/console/CommandInterpreter.hpp"
#include "app/console/ScenarioRunner.hpp"
#include "app/handover/WindowProgram.hpp"
#include "app/replay/Recorder.hpp"
#include "app/replay/Replay.hpp"
#include "app/report/ComponentDocs.hpp"
#include "app/report/PrintableText.hpp"
#include "app/session/FrameHashLog.hpp"
#include "app/session/GameSession.hpp"
#include "app/terminal/Terminal.hpp"
#include "app/window/GlWindow.hpp"
#include "platform/engine/RegularFile.hpp"
#include "platform/engine/StopRequest.hpp"
// The headless build defines CARCRASH_WINDOW_ELSEWHERE as the name of the program beside it
// that has the window, the pictures drawn off screen and the sound device; other builds have
// them inside.
#ifndef CARCRASH_WINDOW_ELSEWHERE
#include "app/window/BrowserPage.hpp"
#include "app/window/OffscreenView.hpp"
#include "app/window/ShotCommand.hpp"
#include "app/window/WindowLoop.hpp"
#include "platform/sound/device/DeviceOutput.hpp"
#endif

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

namespace {

// A fault or a warning of the content: "file:line:column: message" (line 0 for the whole
// file), with its parts as members of the JSON line.
void printDiagnostic(const app::LogPrinter& printer, std::string_view kind,
                     scenedata::Diagnostic d) {
    auto members = app::JsonObject()
                       .add("file", d.file)
                       .add("line", d.line)
                       .add("column", d.column)
                       .add("message", d.message);
    if (kind == "warning") {
        d.message = "warning: " + d.message;
    }
    printer.problem(kind, d.text(), std::move(members));
}

int reportContentErrors(const app::LogPrinter& printer,
                        const std::vector<scenedata::Diagnostic>& errors) {
    for (const auto& e : errors) {
        printDiagnostic(printer, "fault", e);
    }
    printer.problem("refused",
                    "carcrash: the content was refused (" + std::to_string(errors.size()) +
                        (errors.size() == 1 ? " fault)" : " faults)"),
                    app::JsonObject().add("faults", static_cast<std::uint64_t>(errors.size())));
    return 1;
}

/// The log format the command line asks for, read before it is parsed so that the parser's own
/// faults are printed in it too (the choice may follow the bad argument): the value of the
/// last `--log-format VALUE` or `--log-format=VALUE` before any `--`.
app::LogFormat requestedFormat(int argc, char** argv) {
    std::string_view value;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--") {
            break;
        }
        if (word == "--log-format" && i + 1 < argc) {
            value = argv[++i];
        } else if (word.starts_with("--log-format=")) {
            value = word.substr(word.find('=') + 1);
        }
    }
    return value == "json" ? app::LogFormat::Json : app::LogFormat::Text;
}

/// The command-line word that stands where the command should, when it names none; empty when
/// every word fits.
std::string unknownCommand(const CLI::App& cli) {
    for (const std::string& word : cli.remaining()) {
        if (!word.starts_with("-")) {
            return word;
        }
    }
    return "";
}

// What a command line that does not parse prints: the nearest command for a mistyped one, the
// parser's own fault ("carcrash: ..." and a hint), or the help page or the version asked for
// (exit 0). With JSON lines, the page and the version are one line each, of kind "help" and
// "version", and a fault is one "error" line with its hint.
int parseFailure(const CLI::App& cli, const CLI::ParseError& e, const app::LogPrinter& printer) {
    const bool json = printer.format() == app::LogFormat::Json;
    const auto fault = [&](const std::string& text, const std::string& hint) {
        if (json) {
            printer.problem("error", text, app::JsonObject().add("hint", hint));
        } else {
            printer.problem("error", text);
            printer.problem("error", hint);
        }
    };
    if (const std::string word = unknownCommand(cli);
        !word.empty() && cli.get_subcommands().empty()) {
        std::vector<std::string_view> names;
        for (const CLI::App* command : cli.get_subcommands({})) {
            names.push_back(command->get_name());
        }
        fault("carcrash: " + app::unknownName("command", word, names),
              "Run with --help for the commands.");
        return 2;
    }
    if (e.get_exit_code() != 0) {
        fault(std::string("carcrash: ") + e.what(), "Run with --help for more information.");
        return e.get_exit_code();
    }
    if (!json) {
        return cli.exit(e);
    }
    std::ostringstream out;
    const int code = cli.exit(e, out);
    std::string text = out.str();
    text.erase(text.find_last_not_of('\n') + 1);
    // The program's own text, whole: a printed line would cut what it echoes.
    const bool version = e.get_name() == "CallForVersion";
    app::JsonObject page;
    page.add("kind", version ? "version" : "help").add("text", text);
    if (version) {
        page.add("version", CARCRASH_VERSION);
    }
    printer.report(text, page);
    return code;
}

// A seed is a whole number in 0..2^64-1, written in decimal digits only: no sign that would
// wrap, no digits past the range that would saturate.
std::string seedFault(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    if (digits && ec == std::errc() && ptr == end) {
        return "";
    }
    return "the seed is a whole number in 0.." +
           std::to_string(std::numeric_limits<std::uint64_t>::max());
}

std::string notEmpty(const std::string& text) {
    return text.empty() ? "the value is empty" : "";
}

// The largest scenario script read, in bytes.
constexpr std::size_t kScriptLimit = std::size_t{16} << 20;

// A scenario script, read whole only when it is a regular file within the limit: a FIFO or
// /dev/zero named as a script is refused with one line instead of read without end.
std::optional<std::istringstream> readScript(const app::LogPrinter& printer,
                                             const std::string& file) {
    auto read = engine::readRegularFile(file, kScriptLimit);
    if (!read) {
        printer.problem("error", "carcrash: cannot read " + file + ": " + read.reason,
                        app::JsonObject().add("file", file).add("reason", read.reason));
        return std::nullopt;
    }
    return std::istringstream(std::move(read.bytes));
}

int printComponents(const app::LogPrinter& printer, const std::string& name, bool markdown) {
    const bool json = printer.format() == app::LogFormat::Json;
    if (markdown && json) {
        printer.problem("error", "carcrash: components --markdown prints the Markdown page, not "
                                 "JSON lines; leave out one of them");
        return 2;
    }
    const app::ComponentDocs reference;
    if (name.empty() && markdown) {
        std::cout << reference.markdown();
    } else if (name.empty() && !json) {
        std::cout << reference.text();
    } else if (name.empty()) {
        for (const auto& section : reference.sections()) {
            for (const auto& type : section.types) {
                printer.report("", reference.json(*type));
            }
        }
    } else if (const scenedata::ComponentType* type = reference.find(name)) {
        printer.report(app::ComponentDocs::text(*type), reference.json(*type));
    } else {
        printer.problem("error", "carcrash: no component is named '" + name +
                                     "' (carcrash components lists them)");
        return 1;
    }
    return 0;
}

/// "WxH" within 64..8192 each.
std::optional<std::pair<int, int>> parseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') ||
        w < 64 || h < 64 || w > 8192 || h > 8192) {
        return std::nullopt;
    }
    return std::pair(w, h);
}

/// The end of a recorded session: `result`, or 1 when the recording could not be written whole.
int endRecording(app::Recorder* recorder, app::GameSession& session, const app::LogPrinter& printer,
                 int result) {
    std::string error;
    if (recorder != nullptr && !recorder->finish(session.engine(), error)) {
        printer.problem("error", "carcrash: " + error);
        return 1;
    }
    return result;
}

// The program's own options: given before the command or after it.
struct ProgramOptions {
    app::SessionOptions session;
    std::string platform = "android";
    std::string logFormat = "text";
    std::string settings;
    bool noFill = false;
    bool traceAds = false;
    bool sound = false;
};

// The commands' options. Only the chosen command's parser fills its own; commands that take
// the same option (a recording file, a script, a size) share its member.
struct CommandOptions {
    std::string recordFile;
    std::string script;
    std::string hashesFile;
    std::string size = "1280x720";
    std::string checkDir;
    app::WindowOptions window;
    bool mute = false;
    bool touch = false;
    std::string shotFolder;
    std::string replayFile;
    bool force = false;
    std::string componentName;
    bool markdown = false;
};

// One run of the program: its parsed command line, and where it prints.
struct Invocation {
    const CLI::App& cli;
    const CLI::App& command;
    ProgramOptions& program;
    CommandOptions& given;
    app::LogPrinter& printer;
    char** argv; // as the program got it
};

const CLI::Validator& notEmptyFile() {
    static const CLI::Validator check(notEmpty, "FILE", "not empty");
    return check;
}

const CLI::Validator& sizeCheck() {
    static const CLI::Validator check(
        [](std::string& text) {
            return parseSize(text) ? std::string() : "expected WxH (64..8192 each), got " + text;
        },
        "WxH");
    return check;
}

CLI::Option* recordOption(CLI::App& command, CommandOptions& given) {
    return command
        .add_option("--record", given.recordFile, "write the session's input to FILE for 'replay'")
        ->check(notEmptyFile());
}

#ifdef CARCRASH_WINDOW_ELSEWHERE
// Hands the command line to the window's program, which plays it in this process's place;
// returns only when it could not, with why.
std::string handOver(char** argv) {
    std::string error;
    if (const auto program = app::WindowProgram::beside(CARCRASH_WINDOW_ELSEWHERE, error)) {
        program->handOver(argv, error);
    }
    return error;
}
#endif

// The session's options that the program's options make for the chosen command: false after
// printing why they cannot be used. A replay takes the settings from its recording and traces
// the ads when its recording did; the window is heard unless muted.
bool settleOptions(Invocation& call, bool replay, [[maybe_unused]] bool window) {
    ProgramOptions& program = call.program;
    app::SessionOptions& options = program.session;
    options.platform = *engine::parsePlatform(program.platform);
    options.settingsFile = program.settings.empty() ? engine::StoredSettings::defaultPath()
                                                    : std::filesystem::path(program.settings);
    if (const auto why = engine::StoredSettings::unusablePath(options.settingsFile);
        why && !replay) {
        call.printer.problem("error", "carcrash: cannot use the settings file " +
                                          options.settingsFile.string() + ": " + *why);
        return false;
    }
    options.ads.fill = !program.noFill;
    if (program.traceAds || replay) {
        options.adsTrace = [&printer = call.printer](const std::string& line) {
            printer.report("[ads] " + line, app::JsonObject().add("kind", "ads").add("text", line));
        };
    }
#ifdef CARCRASH_WINDOW_ELSEWHERE
    if (program.sound) {
        // The sound device is the window's program's, which plays the command line from here
        // on; without it the game goes on silent, as without a sound device.
        call.printer.problem("warning", "carcrash: warning: no sound device (" +
                                            handOver(call.argv) + "); the game goes on silent");
    }
#else
    if (program.sound || (window && !call.given.mute)) {
        // The window's display paces its frames; headless commands are held to the device.
        const auto pace =
            window ? sound::DeviceOutput::Pace::Free : sound::DeviceOutput::Pace::Device;
        options.sound =
            sound::DeviceOutput::open(pace, [&printer = call.printer](const std::string& line) {
                printer.problem("warning", "carcrash: warning: " + line);
            });
    }
#endif
    return true;
}

// The recorder of `--record FILE`: nothing when no file was named, and nothing with `failed`
// set after printing why the file cannot be written.
std::unique_ptr<app::Recorder> openRecorder(Invocation& call, app::Frontend frontend,
                                            bool& failed) {
    failed = false;
    if (call.given.recordFile.empty()) {
        return nullptr;
    }
    std::string error;
    const auto facts = app::Recorder::describe(call.program.session, frontend, CARCRASH_VERSION,
                                               call.program.traceAds, error);
    std::filesystem::path kept;
    auto recorder =
        facts ? app::Recorder::open(call.given.recordFile, *facts, error, kept) : nullptr;
    if (!recorder) {
        call.printer.problem("error", "carcrash: " + error);
        failed = true;
    } else if (!kept.empty()) {
        call.printer.problem("warning", "carcrash: warning: a partial recording of a session that "
                                        "was cut short is kept as " +
                                            kept.string());
    }
    return recorder;
}

// The game, started with the settled options: nothing after printing the content's faults.
std::unique_ptr<app::GameSession> startSession(Invocation& call) {
    std::vector<scenedata::Diagnostic> errors;
    auto session = app::GameSession::start(call.program.session, errors);
    if (!session) {
        reportContentErrors(call.printer, errors);
    }
    return session;
}

// A game for a headless command that neither records nor replays: the options settled, then
// the session started; nothing after printing why not.
std::unique_ptr<app::GameSession> startHeadless(Invocation& call) {
    return settleOptions(call, false, false) ? startSession(call) : nullptr;
}

// A scenario script run in the console's interpreter on a new game; a narrated one ends with
// the narrator's line for how it went.
int runScript(Invocation& call, const std::string& file, bool narrated = false) {
    auto session = startHeadless(call);
    if (!session) {
        return 1;
    }
    app::CommandInterpreter interpreter(*session, call.printer);
    auto script = readScript(call.printer, file);
    if (!script) {
        return 1;
    }
    std::string error;
    std::unique_ptr<app::FrameHashLog> hashes;
    if (!call.given.hashesFile.empty()) {
        hashes = app::FrameHashLog::open(call.given.hashesFile, *session, error);
        if (!hashes) {
            call.printer.problem("error", "carcrash: " + error);
            return 1;
        }
    }
    const int result = app::runScenario(interpreter, *script, file, narrated);
    if (hashes && !hashes->close(error)) {
        call.printer.problem("error", "carcrash: " + error);
        return 1;
    }
    if (narrated) {
        // A demo stopped by a signal has said where it stopped; nothing of it went wrong.
        call.printer.line("narration", result == 0               ? "-- the demo is over"
                                       : engine::stopRequested() ? "-- the demo was stopped"
                                                                 : "-- the demo went wrong");
    }
    return result;
}

void declareNothing(CLI::App&, CommandOptions&) {}

void declarePlay(CLI::App& command, CommandOptions& given) {
    recordOption(command, given);
}

int play(Invocation& call) {
    bool failed = false;
    if (!settleOptions(call, false, false)) {
        return 1;
    }
    auto recorder = openRecorder(call, app::Frontend::Play, failed);
    if (failed) {
        return 1;
    }
    auto session = startSession(call);
    if (!session) {
        return 1;
    }
    return endRecording(recorder.get(), *session, call.printer,
                        app::playCommands(*session, call.printer, recorder.get()));
}

void declareRun(CLI::App& command, CommandOptions& given) {
    command.add_option("file", given.script, "scenario file")->required()->check(CLI::ExistingFile);
    command
        .add_option("--hashes", given.hashesFile,
                    "write the scene hash after every frame to FILE (frame and hash a line)")
        ->check(notEmptyFile());
}

int run(Invocation& call) {
    return runScript(call, call.given.script);
}

void declareCheck(CLI::App& command, CommandOptions& given) {
    command.add_option("dir", given.checkDir, "content folder (default: --content)")
        ->check(CLI::Validator(notEmpty, "DIR", "not empty"));
}

int check(Invocation& call) {
    const std::filesystem::path dir = call.command.count("dir") == 0
                                          ? call.program.session.contentDir
                                          : std::filesystem::path(call.given.checkDir);
    const auto report = app::GameSession::check(dir);
    for (const auto& w : report.warnings) {
        printDiagnostic(call.printer, "warning", w);
    }
    if (!report.faults.empty()) {
        return reportContentErrors(call.printer, report.faults);
    }
    const auto warnings = static_cast<std::uint64_t>(report.warnings.size());
    std::string text = "carcrash: content in " + dir.string() + " is valid";
    if (warnings > 0) {
        text += " (";
        text += std::to_string(warnings);
        text += warnings == 1 ? " warning)" : " warnings)";
    }
    call.printer.line("check", text,
                      app::JsonObject()
                          .add("content", dir.string())
                          .add("valid", true)
                          .add("warnings", warnings));
    return 0;
}

int demo(Invocation& call) {
    const auto file = (call.program.session.contentDir / "scenarios" / "demo.scn").string();
    return runScript(call, file, true);
}

void declareWindow(CLI::App& command, CommandOptions& given) {
    command.add_option("--size", given.size, "window size, WxH (default 1280x720)")
        ->check(sizeCheck());
    command.add_flag("--fullscreen", given.window.fullscreen, "fill the screen");
    command.add_flag("--mute", given.mute, "play without sound (the window is heard by default)");
    command.add_flag("--touch", given.touch,
                     "show the touch controls in a level from the start, as a touch screen does");
    auto* script =
        command.add_option("--script", given.script, "play a scenario script in the window first")
            ->check(CLI::ExistingFile);
    recordOption(command, given)->excludes(script);
}

#ifdef CARCRASH_WINDOW_ELSEWHERE
// The headless program runs neither the window nor the pictures: main hands their command
// lines to the window's program.
constexpr int (*window)(Invocation& call) = nullptr;
constexpr int (*shot)(Invocation& call) = nullptr;
#else
// The game in a window, with all it uses on the heap: in a browser the page's frames run the
// loop after this function's frame is gone.
struct WindowGame {
    std::unique_ptr<app::Recorder> recorder;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::CommandInterpreter> interpreter;
    std::unique_ptr<app::GlWindow> window;
    std::unique_ptr<app::WindowLoop> loop;
    int result = 0;
};

int window(Invocation& call) {
    const app::LogPrinter& printer = call.printer;
    auto game = std::make_unique<WindowGame>();
    bool failed = false;
    if (!settleOptions(call, false, true)) {
        return 1;
    }
    game->recorder = openRecorder(call, app::Frontend::Window, failed);
    if (failed) {
        return 1;
    }
    game->session = startSession(call);
    if (!game->session) {
        return 1;
    }
    app::GameSession& session = *game->session;
    game->interpreter = std::make_unique<app::CommandInterpreter>(session, call.printer);
    app::WindowOptions options = call.given.window;
    const auto [width, height] = *parseSize(call.given.size);
    options.width = width;
    options.height = height;
    options.sizeChosen = call.command.count("--size") > 0;
    std::string problem;
    game->window = app::GlWindow::open(options, problem);
    if (!game->window) {
        printer.problem("error", "carcrash: " + problem);
        return 3;
    }
    game->loop = std::make_unique<app::WindowLoop>(*game->window, session, *game->interpreter,
                                                   call.program.session.contentDir);
    app::WindowLoop& loop = *game->loop;
    if (game->recorder) {
        loop.record(*game->recorder);
    }
    if (call.given.touch) {
        loop.touchScreen();
    }
    if (const std::string& file = call.given.script; !file.empty()) {
        auto script = readScript(printer, file);
        if (!script) {
            return 1;
        }
        game->result = loop.watchScript(*script, file);
    }
    WindowGame* kept = game.get();
#ifdef __EMSCRIPTEN__
    game.release(); // the page's, for as long as it is open
#endif
    loop.run([kept, &printer] {
        // How the sound device fared, on the error stream beside the log.
        if (const auto* device =
                dynamic_cast<const sound::DeviceOutput*>(kept->session->sound().get())) {
            const std::uint64_t starved = device->starvedBlocks();
            printer.problem("sound",
                            "carcrash: sound: " + std::to_string(starved) + " starved blocks",
                            app::JsonObject().add("starvedBlocks", starved));
        }
        kept->result = endRecording(kept->recorder.get(), *kept->session, printer, kept->result);
        app::BrowserPage::ended(kept->result);
    });
    return kept->result;
}

int shot(Invocation& call) {
    auto session = startHeadless(call);
    if (!session) {
        return 1;
    }
    app::CommandInterpreter interpreter(*session, call.printer);
    const auto [width, height] = *parseSize(call.given.size);
    auto script = readScript(call.printer, call.given.script);
    if (!script) {
        return 1;
    }
    std::string problem;
    auto view = app::OffscreenView::open(call.program.session.contentDir, width, height, problem);
    if (!view) {
        call.printer.problem("error", "carcrash: " + problem);
        return 3;
    }
    app::ShotCommand shots(*view, call.given.shotFolder);
    shots.install(interpreter, *session);
    return app::runScenario(interpreter, *script, call.given.script);
}

#endif

void declareShot(CLI::App& command, CommandOptions& given) {
    command.add_option("script", given.script, "scenario file")
        ->required()
        ->check(CLI::ExistingFile);
    command.add_option("--out", given.shotFolder, "folder for the pictures")->required();
    command.add_option("--size", given.size, "picture size, WxH (default 1280x720)")
        ->check(sizeCheck());
}

void declareReplay(CLI::App& command, CommandOptions& given) {
    command.add_option("file", given.replayFile, "recording (made by play or window --record)")
        ->required();
    command.add_flag("--force", given.force,
                     "replay a recording made on other content or by another version");
}

int replay(Invocation& call) {
    if (!settleOptions(call, true, false)) {
        return 1;
    }
    // The recording says how the game was played; an option that says otherwise is refused.
    for (const std::string_view name : app::Replay::recordedOptions()) {
        if (call.cli.count(std::string(name)) > 0) {
            call.printer.problem("error", std::string("carcrash: replay takes ")
                                              .append(name)
                                              .append(" from the recording; leave it out"));
            return 2;
        }
    }
    auto replay = app::Replay::prepare(call.given.replayFile, CARCRASH_VERSION, call.given.force,
                                       call.program.session, call.printer);
    if (!replay) {
        return 1;
    }
    auto session = startSession(call);
    if (!session) {
        return 1;
    }
    app::CommandInterpreter interpreter(*session, call.printer);
    return replay->run(*session, interpreter);
}

void declareComponents(CLI::App& command, CommandOptions& given) {
    command.add_option("name", given.componentName, "only this component");
    command.add_flag("--markdown", given.markdown, "as the page content/COMPONENTS.md");
}

int components(Invocation& call) {
    return printComponents(call.printer, call.given.componentName, call.given.markdown);
}

// A command of the program: its name and line of help, the options it adds to the program's,
// and what it does once the command line is parsed (its exit status; none in the headless
// program for the commands that the window's program plays).
struct Command {
    std::string_view name;
    std::string_view help;
    void (*declare)(CLI::App& command, CommandOptions& given);
    int (*run)(Invocation& call);
};

// The commands, in the order the help page lists them.
constexpr Command kCommands[] = {
    {"play", "play interactively, reading commands from the terminal", declarePlay, play},
    {"run", "play a scenario script; exit 1 at the first failed expectation", declareRun, run},
    {"check", "validate the content and list every fault", declareCheck, check},
    {"demo", "play the whole road of one game and narrate it", declareNothing, demo},
    {"window", "play the game in a window", declareWindow, window},
    {"shot", "play a scenario script off screen; write a PNG at each 'shot NAME'", declareShot,
     shot},
    {"replay", "play a recorded session again, headless, printing the log it printed",
     declareReplay, replay},
    {"components", "list the components that scene data can name, with their fields",
     declareComponents, components},
};

void declareProgramOptions(CLI::App& cli, ProgramOptions& program) {
    app::SessionOptions& options = program.session;
    cli.add_option("--content", options.contentDir, "content folder")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--seed", options.seed, "seed of the random generator")
        ->check(CLI::Validator(seedFault, "0..2^64-1", "seed"));
    cli.add_option("--platform", program.platform, "running platform")
        ->check(CLI::IsMember({"android", "ios", "editor"}));
    cli.add_option("--settings", program.settings,
                   "stored settings file (default: the user's data folder)")
        ->check(CLI::Validator(notEmpty, "FILE", "not empty"));
    cli.add_option("--fps", options.fps, "frames per second of the headless clock")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--log-format", program.logFormat, "log output")
        ->check(CLI::IsMember({"text", "json"}));
    cli.add_flag("--no-fill", program.noFill, "the ad network has no ad to serve");
    cli.add_flag("--trace-ads", program.traceAds,
                 "print the ads SDK's requests and callbacks ([ads] lines)");
    cli.add_flag(
        "--sound", program.sound,
        "play the game's sound on the sound device, in real time (the headless commands are "
        "silent without it)");
}

} // namespace

int main(int argc, char** argv) {
    engine::catchStopSignals();
#ifndef CARCRASH_WINDOW_ELSEWHERE
    app::WindowProgram::acceptHandedOverSignals();
#endif
    CLI::App cli{"carcrash: plays the bundled car-crash game headlessly"};
    cli.require_subcommand(1);
    cli.set_version_flag("--version", "carcrash " CARCRASH_VERSION);
    // The program's options may follow the command too: carcrash demo --fps 30.
    cli.fallthrough();

    ProgramOptions program;
    program.session.contentDir = CARCRASH_DEFAULT_CONTENT;
    declareProgramOptions(cli, program);
    CommandOptions given;
    std::vector<CLI::App*> commands;
    for (const Command& command : kCommands) {
        commands.push_back(
            cli.add_subcommand(std::string(command.name), std::string(command.help)));
        command.declare(*commands.back(), given);
    }

    app::LogPrinter printer(std::cout, std::cerr, requestedFormat(argc, argv));
#ifndef CARCRASH_WINDOW_ELSEWHERE
    if (printer.format() == app::LogFormat::Json) {
        app::GlWindow::routeSdlMessages([&printer](const std::string& text) {
            printer.problem("warning", "carcrash: warning: SDL: " + text);
        });
    }
#endif
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return parseFailure(cli, e, printer);
    }
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!commands[i]->parsed()) {
            continue;
        }
#ifdef CARCRASH_WINDOW_ELSEWHERE
        // Without the window's program, the window and the pictures fail as a window that
        // cannot open does.
        if (kCommands[i].run == nullptr) {
            printer.problem("error", "carcrash: " + handOver(argv));
            return 3;
        }
#endif
        Invocation call{cli, *commands[i], program, given, printer, argv};
        return kCommands[i].run(call);
    }
    return 0;
}
