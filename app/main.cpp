#include "app/console/CommandInterpreter.hpp"
#include "app/console/ScenarioRunner.hpp"
#include "app/replay/Recorder.hpp"
#include "app/replay/Replay.hpp"
#include "app/report/ComponentDocs.hpp"
#include "app/report/PrintableText.hpp"
#include "app/session/FrameHashLog.hpp"
#include "app/session/GameSession.hpp"
#include "app/terminal/Terminal.hpp"
#include "app/window/BrowserPage.hpp"
#include "app/window/OffscreenView.hpp"
#include "app/window/ShotCommand.hpp"
#include "app/window/WindowLoop.hpp"
#include "platform/engine/RegularFile.hpp"
#include "platform/engine/StopRequest.hpp"
#include "platform/sound/DeviceOutput.hpp"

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

int endRecording(app::Recorder* recorder, app::GameSession& session, const app::LogPrinter& printer,
                 int result) {
    std::string error;
    if (recorder != nullptr && !recorder->finish(session.engine(), error)) {
        printer.problem("error", "carcrash: " + error);
        return 1;
    }
    return result;
}

// The window and its loop, on the heap: in a browser the page's frames run the loop after the
// frame of `window` is gone (the session, the interpreter and the recorder live in main's, which
// is kept).
struct WindowGame {
    std::unique_ptr<app::GlWindow> window;
    std::unique_ptr<app::WindowLoop> loop;
    int result = 0;
};

int window(app::GameSession& session, app::CommandInterpreter& interpreter,
           const app::WindowOptions& options, bool touch, const std::filesystem::path& contentDir,
           const std::string& scriptFile, app::Recorder* recorder) {
    const app::LogPrinter& printer = interpreter.printer();
    std::string problem;
    auto game = std::make_unique<WindowGame>();
    game->window = app::GlWindow::open(options, problem);
    if (!game->window) {
        printer.problem("error", "carcrash: " + problem);
        return 3;
    }
    game->loop = std::make_unique<app::WindowLoop>(*game->window, session, interpreter, contentDir);
    app::WindowLoop& loop = *game->loop;
    if (recorder != nullptr) {
        loop.record(*recorder);
    }
    if (touch) {
        loop.touchScreen();
    }
    if (!scriptFile.empty()) {
        auto script = readScript(printer, scriptFile);
        if (!script) {
            return 1;
        }
        game->result = loop.watchScript(*script, scriptFile);
    }
    WindowGame* kept = game.get();
#ifdef __EMSCRIPTEN__
    game.release(); // the page's, for as long as it is open
#endif
    loop.run([kept, recorder, &session, &printer] {
        // How the sound device fared, on the error stream beside the log.
        if (const auto* device = dynamic_cast<const sound::DeviceOutput*>(session.sound().get())) {
            const std::uint64_t starved = device->starvedBlocks();
            printer.problem("sound",
                            "carcrash: sound: " + std::to_string(starved) + " starved blocks",
                            app::JsonObject().add("starvedBlocks", starved));
        }
        kept->result = endRecording(recorder, session, printer, kept->result);
        app::BrowserPage::ended(kept->result);
    });
    return kept->result;
}

int shots(app::GameSession& session, app::CommandInterpreter& interpreter,
          const std::string& scriptFile, const std::filesystem::path& folder, int width, int height,
          const std::filesystem::path& contentDir) {
    auto script = readScript(interpreter.printer(), scriptFile);
    if (!script) {
        return 1;
    }
    std::string problem;
    auto view = app::OffscreenView::open(contentDir, width, height, problem);
    if (!view) {
        interpreter.printer().problem("error", "carcrash: " + problem);
        return 3;
    }
    app::ShotCommand shot(*view, folder);
    shot.install(interpreter, session);
    return app::runScenario(interpreter, *script, scriptFile);
}

/// The end of a recorded session: `result`, or 1 when the recording could not be written whole.

} // namespace

int main(int argc, char** argv) {
    engine::catchStopSignals();
    CLI::App cli{"carcrash: plays the bundled car-crash game headlessly"};
    cli.require_subcommand(1);
    cli.set_version_flag("--version", "carcrash " CARCRASH_VERSION);
    // The program's options may follow the command too: carcrash demo --fps 30.
    cli.fallthrough();

    app::SessionOptions options;
    options.contentDir = CARCRASH_DEFAULT_CONTENT;
    std::string platform = "android";
    std::string logFormat = "text";
    std::string settings;
    bool noFill = false;
    bool traceAds = false;
    bool sound = false;
    cli.add_option("--content", options.contentDir, "content folder")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--seed", options.seed, "seed of the random generator")
        ->check(CLI::Validator(seedFault, "0..2^64-1", "seed"));
    cli.add_option("--platform", platform, "running platform")
        ->check(CLI::IsMember({"android", "ios", "editor"}));
    cli.add_option("--settings", settings, "stored settings file (default: the user's data folder)")
        ->check(CLI::Validator(notEmpty, "FILE", "not empty"));
    cli.add_option("--fps", options.fps, "frames per second of the headless clock")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--log-format", logFormat, "log output")->check(CLI::IsMember({"text", "json"}));
    cli.add_flag("--no-fill", noFill, "the ad network has no ad to serve");
    cli.add_flag("--trace-ads", traceAds,
                 "print the ads SDK's requests and callbacks ([ads] lines)");
    cli.add_flag(
        "--sound", sound,
        "play the game's sound on the sound device, in real time (the headless commands are "
        "silent without it)");

    auto* playCmd =
        cli.add_subcommand("play", "play interactively, reading commands from the terminal");
    std::string recordFile;
    const auto recordCheck = CLI::Validator(notEmpty, "FILE", "not empty");
    playCmd->add_option("--record", recordFile, "write the session's input to FILE for 'replay'")
        ->check(recordCheck);
    std::string scenarioFile;
    auto* runCmd =
        cli.add_subcommand("run", "play a scenario script; exit 1 at the first failed expectation");
    runCmd->add_option("file", scenarioFile, "scenario file")->required()->check(CLI::ExistingFile);
    std::string hashesFile;
    runCmd
        ->add_option("--hashes", hashesFile,
                     "write the scene hash after every frame to FILE (frame and hash a line)")
        ->check(CLI::Validator(notEmpty, "FILE", "not empty"));
    std::string checkDir;
    auto* checkCmd = cli.add_subcommand("check", "validate the content and list every fault");
    checkCmd->add_option("dir", checkDir, "content folder (default: --content)")
        ->check(CLI::Validator(notEmpty, "DIR", "not empty"));
    auto* demoCmd = cli.add_subcommand("demo", "play the whole road of one game and narrate it");
    std::string size = "1280x720";
    const auto sizeCheck = CLI::Validator(
        [](std::string& text) {
            return parseSize(text) ? std::string() : "expected WxH (64..8192 each), got " + text;
        },
        "WxH");
    app::WindowOptions windowOptions;
    std::string windowScript;
    auto* windowCmd = cli.add_subcommand("window", "play the game in a window");
    windowCmd->add_option("--size", size, "window size, WxH (default 1280x720)")->check(sizeCheck);
    windowCmd->add_flag("--fullscreen", windowOptions.fullscreen, "fill the screen");
    bool mute = false;
    windowCmd->add_flag("--mute", mute, "play without sound (the window is heard by default)");
    bool touch = false;
    windowCmd->add_flag(
        "--touch", touch,
        "show the touch controls in a level from the start, as a touch screen does");
    auto* scriptOption =
        windowCmd
            ->add_option("--script", windowScript, "play a scenario script in the window first")
            ->check(CLI::ExistingFile);
    windowCmd->add_option("--record", recordFile, "write the session's input to FILE for 'replay'")
        ->check(recordCheck)
        ->excludes(scriptOption);
    std::string shotScript, shotFolder;
    auto* shotCmd = cli.add_subcommand(
        "shot", "play a scenario script off screen; write a PNG at each 'shot NAME'");
    shotCmd->add_option("script", shotScript, "scenario file")
        ->required()
        ->check(CLI::ExistingFile);
    shotCmd->add_option("--out", shotFolder, "folder for the pictures")->required();
    shotCmd->add_option("--size", size, "picture size, WxH (default 1280x720)")->check(sizeCheck);
    std::string replayFile;
    bool force = false;
    auto* replayCmd = cli.add_subcommand(
        "replay", "play a recorded session again, headless, printing the log it printed");
    replayCmd->add_option("file", replayFile, "recording (made by play or window --record)")
        ->required();
    replayCmd->add_flag("--force", force,
                        "replay a recording made on other content or by another version");
    std::string componentName;
    bool markdown = false;
    auto* componentsCmd = cli.add_subcommand(
        "components", "list the components that scene data can name, with their fields");
    componentsCmd->add_option("name", componentName, "only this component");
    componentsCmd->add_flag("--markdown", markdown, "as the page content/COMPONENTS.md");

    app::LogPrinter printer(std::cout, std::cerr, requestedFormat(argc, argv));
    if (printer.format() == app::LogFormat::Json) {
        app::GlWindow::routeSdlMessages([&printer](const std::string& text) {
            printer.problem("warning", "carcrash: warning: SDL: " + text);
        });
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return parseFailure(cli, e, printer);
    }

    if (componentsCmd->parsed()) {
        return printComponents(printer, componentName, markdown);
    }
    if (checkCmd->parsed()) {
        const std::filesystem::path dir =
            checkCmd->count("dir") == 0 ? options.contentDir : std::filesystem::path(checkDir);
        const auto report = app::GameSession::check(dir);
        for (const auto& w : report.warnings) {
            printDiagnostic(printer, "warning", w);
        }
        if (!report.faults.empty()) {
            return reportContentErrors(printer, report.faults);
        }
        const auto warnings = static_cast<std::uint64_t>(report.warnings.size());
        std::string text = "carcrash: content in " + dir.string() + " is valid";
        if (warnings > 0) {
            text += " (";
            text += std::to_string(warnings);
            text += warnings == 1 ? " warning)" : " warnings)";
        }
        printer.line("check", text,
                     app::JsonObject()
                         .add("content", dir.string())
                         .add("valid", true)
                         .add("warnings", warnings));
        return 0;
    }

    options.platform = *engine::parsePlatform(platform);
    options.settingsFile =
        settings.empty() ? engine::StoredSettings::defaultPath() : std::filesystem::path(settings);
    if (const auto why = engine::StoredSettings::unusablePath(options.settingsFile);
        why && !replayCmd->parsed()) {
        printer.problem("error", "carcrash: cannot use the settings file " +
                                     options.settingsFile.string() + ": " + *why);
        return 1;
    }
    options.ads.fill = !noFill;
    // A replay traces the ads when its recording did.
    if (traceAds || replayCmd->parsed()) {
        options.adsTrace = [&printer](const std::string& line) {
            printer.report("[ads] " + line, app::JsonObject().add("kind", "ads").add("text", line));
        };
    }
    if (sound || (windowCmd->parsed() && !mute)) {
        // The window's display paces its frames; headless commands are held to the device.
        const auto pace = windowCmd->parsed() ? sound::DeviceOutput::Pace::Free
                                              : sound::DeviceOutput::Pace::Device;
        options.sound = sound::DeviceOutput::open(pace, [&printer](const std::string& line) {
            printer.problem("warning", "carcrash: warning: " + line);
        });
    }

    std::unique_ptr<app::Recorder> recorder;
    if (!recordFile.empty()) {
        std::string error;
        const auto facts = app::Recorder::describe(
            options, playCmd->parsed() ? app::Frontend::Play : app::Frontend::Window,
            CARCRASH_VERSION, traceAds, error);
        std::filesystem::path kept;
        recorder = facts ? app::Recorder::open(recordFile, *facts, error, kept) : nullptr;
        if (!recorder) {
            printer.problem("error", "carcrash: " + error);
            return 1;
        }
        if (!kept.empty()) {
            printer.problem("warning", "carcrash: warning: a partial recording of a session that "
                                       "was cut short is kept as " +
                                           kept.string());
        }
    }
    std::unique_ptr<app::Replay> replay;
    if (replayCmd->parsed()) {
        // The recording says how the game was played; an option that says otherwise is refused.
        for (const std::string_view name : app::Replay::recordedOptions()) {
            if (cli.count(std::string(name)) > 0) {
                printer.problem("error", std::string("carcrash: replay takes ")
                                             .append(name)
                                             .append(" from the recording; leave it out"));
                return 2;
            }
        }
        replay = app::Replay::prepare(replayFile, CARCRASH_VERSION, force, options, printer);
        if (!replay) {
            return 1;
        }
    }

    std::vector<scenedata::Diagnostic> errors;
    auto session = app::GameSession::start(options, errors);
    if (!session) {
        return reportContentErrors(printer, errors);
    }
    if (playCmd->parsed()) {
        return endRecording(recorder.get(), *session, printer,
                            app::playCommands(*session, printer, recorder.get()));
    }
    app::CommandInterpreter interpreter(*session, printer);
    if (replay) {
        return replay->run(*session, interpreter);
    }
    if (runCmd->parsed()) {
        auto script = readScript(printer, scenarioFile);
        if (!script) {
            return 1;
        }
        if (hashesFile.empty()) {
            return app::runScenario(interpreter, *script, scenarioFile);
        }
        std::string error;
        auto hashes = app::FrameHashLog::open(hashesFile, *session, error);
        if (!hashes) {
            printer.problem("error", "carcrash: " + error);
            return 1;
        }
        const int result = app::runScenario(interpreter, *script, scenarioFile);
        if (!hashes->close(error)) {
            printer.problem("error", "carcrash: " + error);
            return 1;
        }
        return result;
    }
    if (windowCmd->parsed() || shotCmd->parsed()) {
        const auto [width, height] = *parseSize(size);
        if (shotCmd->parsed()) {
            return shots(*session, interpreter, shotScript, shotFolder, width, height,
                         options.contentDir);
        }
        windowOptions.width = width;
        windowOptions.height = height;
        windowOptions.sizeChosen = windowCmd->count("--size") > 0;
        return window(*session, interpreter, windowOptions, touch, options.contentDir, windowScript,
                      recorder.get());
    }
    if (demoCmd->parsed()) {
        const auto demo = (options.contentDir / "scenarios" / "demo.scn").string();
        auto script = readScript(printer, demo);
        if (!script) {
            return 1;
        }
        const int result = app::runScenario(interpreter, *script, demo, true);
        printer.line("narration", result == 0 ? "-- the demo is over" : "-- the demo went wrong");
        return result;
    }
    return 0;
}
