/*
 * Runs typed or scripted commands against a game session. One static table ties each command word
 * to its usage, help text and handler; execute splits a line into words, finds the row and calls
 * the handler with the remaining words. Handlers act on the session and send what they have to say
 * to the printer, while success, failure or quitting travels back in the CommandResult. Log lines
 * take a separate path, through a sink that feeds both the expectations and the printer and is
 * attached anew for each engine.
 */
#include "app/console/CommandInterpreter.hpp"

#include "app/input/PlayerAction.hpp"
#include "app/input/Tokenizer.hpp"
#include "app/report/StateJson.hpp"
#include "app/session/GameState.hpp"
#include "app/session/SceneTree.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/StopRequest.hpp"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

using Status = CommandResult::Status;

// Upper bound for wait and wait-scene. It applies to the bare number in wait, so it caps frames at
// 86400 as well, which keeps the cast to int in range.
constexpr double kDayInSeconds = 24 * 3600;

} // namespace

// The table is static, so the returned span and pointers into it stay valid for the whole run. Its
// order is the order of help and completions. A new command needs a row here and a handler; those
// that only perform a player action can share act.
std::span<const CommandInterpreter::Command> CommandInterpreter::commands() {
    using C = CommandInterpreter;
    static constexpr Command table[] = {
        {"click", "click PATH", "clicks the button at PATH in the active scene (a visible one)",
         &C::act<PlayerAction::Click>},
        {"slide", "slide PATH VALUE", "moves the slider at PATH", &C::act<PlayerAction::Slide>},
        {"press", "press KEY", "taps a key for one frame (A, W, space, up, ...)", &C::press},
        {"hold", "hold KEY", "holds a key down", &C::act<PlayerAction::KeyDown>},
        {"release", "release KEY", "lets a held key go", &C::act<PlayerAction::KeyUp>},
        {"drive", "drive THROTTLE STEER", "the player's car input in a level, each in -1..1",
         &C::act<PlayerAction::Drive>},
        {"wait", "wait N|Ns|Nf", "waits N seconds of real time, or N whole frames", &C::wait},
        {"wait-scene", "wait-scene NAME [SECONDS]",
         "waits until NAME, a scene of the build list, is the active scene and has had its "
         "first frame (30 s at most, or SECONDS up to a day)",
         &C::waitScene},
        {"skip-ad", "skip-ad", "skips the interstitial on screen", &C::act<PlayerAction::SkipAd>},
        {"to-garage", "to-garage", "leaves for the garage, as the pause screen's Quit to garage",
         &C::act<PlayerAction::ToGarage>},
        {"ads-fill", "ads-fill on|off", "whether the ad network has ads to serve", &C::adsFill},
        {"state", "state",
         "the scene, clock and time scale, the car on display, the buttons, the clips playing, "
         "an ad",
         &C::state},
        {"tree", "tree [PATH]",
         "the objects of the active scene (or under PATH) with their active flags and components",
         &C::tree},
        {"get", "get PATH COMPONENT.FIELD",
         "prints the value a field has now; also Transform.position, rotation, scale and their "
         "world values (worldPosition, ...), and an animator's state, time, normalizedTime, "
         "speed and parameters by name",
         &C::get},
        {"filter", "filter [TEXT]", "prints only the log lines that contain TEXT", &C::filter},
        {"set", "set PATH COMPONENT.FIELD VALUE",
         "changes a configured value as at authoring time (the component's on-edit runs)", &C::set},
        {"expect", "expect WHAT ...", "checks the game; help expect lists what it can check",
         &C::expect},
        {"allow", "allow error \"TEXT\"",
         "one error line containing TEXT does not fail the scenario; any other that no "
         "expectation names does, at its end",
         &C::allow},
        {"restart", "restart", "closes the game and starts it again with the same settings file",
         &C::restart},
        {"shot", "shot NAME",
         "writes a picture of what the player sees to NAME.png (in 'carcrash shot')", &C::shot},
        {"help", "help [COMMAND]", "lists the commands, or tells one", &C::help},
        {"quit", "quit", "ends the session", &C::quit},
        {"exit", "exit", "ends the session", &C::quit},
    };
    return table;
}

// The callbacks hold `this`, so the interpreter must stay at one address as long as they are
// registered. The restart callback serves engines started later, and the one already running is
// attached by hand.
CommandInterpreter::CommandInterpreter(GameSession& session, LogPrinter& printer)
    : session_(session), printer_(printer), expectations_(session),
      narrator_([this](std::uint64_t frame, double time, const std::string& text) {
          printer_.narrate(frame, time, text);
      }) {
    restarts_ = session_.onRestart([this](engine::Engine& e) { attach(e); });
    attach(session_.engine());
}

// Runs once for each engine, because the sink and the narrator's watch belong to a single one.
// Every entry is recorded before the printer sees it, so the printer's filter and minimum level
// never hide a line from the log expectations.
void CommandInterpreter::attach(engine::Engine& e) {
    logSink_ = e.log().addSink([this](const engine::LogEntry& entry) {
        expectations_.record(entry);
        printer_.print(entry);
    });
    narrator_.watch(e);
}

// Handlers report wrong arguments by throwing UsageError, which ends here as the usage line of the
// command; other exceptions pass through to the caller.
CommandResult CommandInterpreter::execute(std::string_view line) {
    std::string problem;
    const auto words = tokenize(line, problem);
    if (!words) {
        return CommandResult::error(problem);
    }
    // A line without words, such as a blank one, succeeds and does nothing.
    if (words->empty()) {
        return CommandResult::ok();
    }
    const Command* command = findCommand(commands(), words->front());
    if (command == nullptr) {
        return CommandResult::error(
            unknownName("command", words->front(), commandNames(commands())));
    }
    // Drops the command word: for "press A" the handler sees only "A". Args looks into words,
    // which must outlive the call.
    Arguments args(std::span<const std::string>(*words).subspan(1));
    try {
        return (this->*command->run)(args);
    } catch (const UsageError&) {
        return CommandResult::error(usageLine(*command));
    }
}

CommandResult CommandInterpreter::shot(Arguments& a) {
    const std::string name = a.word();
    // The arguments are checked before the camera, so a malformed line gets the usage message even
    // where nothing can draw.
    a.end();
    if (!camera_) {
        return CommandResult::error("shot: nothing draws the game here; use 'carcrash shot'");
    }
    return camera_(name);
}

// Shared by the commands that are a single player action. The type picks the action's name,
// readAction takes its arguments from the line, and apply runs only if that worked. Whichever step
// fails leaves its reason in problem.
template <class A> CommandResult CommandInterpreter::act(Arguments& a) {
    std::string problem;
    const auto action = readAction(actionName<A>(), a, problem);
    if (!action || !apply(session_, *action, problem)) {
        return CommandResult::error(problem);
    }
    return CommandResult::ok();
}

// Unlike hold and release, this moves the game on, but only when the tap was accepted.
CommandResult CommandInterpreter::press(Arguments& a) {
    const CommandResult tapped = act<PlayerAction::Tap>(a);
    if (tapped.status == Status::Ok) {
        session_.engine().run(2); // the frame the key goes down, and the one it comes up
    }
    return tapped;
}

// The unit may be stuck to the number or be a word of its own: "wait 2s" and "wait 2 s" mean the
// same, and a number alone means seconds.
CommandResult CommandInterpreter::wait(Arguments& a) {
    const std::string word = a.word();
    std::string amount = word;
    std::string unit = a.optionalWord().value_or("");
    a.end();
    // Peels off a final s or f only when no separate unit was given. "90f" becomes amount "90" and
    // unit "f", and so 90 frames.
    if (unit.empty() && !amount.empty() && (amount.back() == 's' || amount.back() == 'f')) {
        unit = amount.substr(amount.size() - 1);
        amount.pop_back();
    }
    const auto n = parseNumber(amount);
    if (!n || *n < 0 || *n > kDayInSeconds) {
        return CommandResult::error("wait: '" + word + "' is not a duration");
    }
    engine::Engine& e = session_.engine();
    if (unit == "f" || unit == "frame" || unit == "frames") {
        // Half a frame cannot be run, so "1.5f" is refused while "1.5s" is fine.
        if (*n != std::floor(*n)) {
            return CommandResult::error("wait: '" + word + "' is not a whole number of frames");
        }
        e.run(static_cast<int>(*n));
    } else if (unit.empty() || unit == "s" || unit == "seconds") {
        e.runFor(*n);
    } else {
        return CommandResult::error("wait: unknown unit '" + unit + "'");
    }
    return CommandResult::ok();
}

CommandResult CommandInterpreter::waitScene(Arguments& a) {
    const std::string name = a.word();
    const double limit = a.optionalNumber(0, kDayInSeconds).value_or(30);
    a.end();
    engine::Engine& e = session_.engine();
    // A misspelt name is reported at once instead of after the whole time limit.
    if (!e.scenes().buildIndexOf(name)) {
        return CommandResult::error("wait-scene: no scene '" + name + "' in the build list");
    }
    const double end = e.time().realTime() + limit;
    // Stepping one frame at a time lets the loop end on the first frame that has the scene, at the
    // limit, or when a stop is requested. If the scene is already active it does not step at all.
    while (e.scenes().activeScene().name() != name && e.time().realTime() < end &&
           !engine::stopRequested()) {
        e.step();
    }
    // Tests the scene rather than the clock, so a scene that arrives on the very last step still
    // counts.
    if (e.scenes().activeScene().name() != name) {
        char within[32];
        // %g drops trailing zeros, giving "30" or "2.5" in the message.
        std::snprintf(within, sizeof within, "%g", limit);
        return CommandResult::failed("expected scene \"" + name + "\" within " + within +
                                     " s, got \"" + e.scenes().activeScene().name() + "\"");
    }
    e.step(); // the new scene's components have their first frame
    return CommandResult::ok();
}

CommandResult CommandInterpreter::adsFill(Arguments& a) {
    const std::string value = a.word();
    a.end();
    auto* sdk = session_.engine().findService<ads::AdsSdk>();
    // Throwing makes execute answer with the usage line; this covers a game without the ad service
    // too.
    if ((value != "on" && value != "off") || sdk == nullptr) {
        throw UsageError{};
    }
    // Changes one setting in a copy and hands the whole back, so the other settings keep their
    // values.
    ads::AdsSdkConfig config = sdk->config();
    config.fill = value == "on";
    sdk->setConfig(config);
    return CommandResult::ok();
}

CommandResult CommandInterpreter::state(Arguments& a) {
    a.end();
    // Read once, so the text and the JSON describe the same moment.
    const GameState s = readState(session_);
    printer_.report(describeState(s), stateJson(s));
    return CommandResult::ok();
}

// With a path the listing starts at that object, otherwise it covers the whole active scene. Each
// entry is reported separately, which gives one JSON object per game object.
CommandResult CommandInterpreter::tree(Arguments& a) {
    const auto path = a.optionalWord();
    a.end();
    std::vector<TreeEntry> entries;
    if (path) {
        std::string problem;
        const engine::GameObject* o = session_.object(*path, problem);
        if (o == nullptr) {
            return CommandResult::error(problem);
        }
        entries = listTree(*o);
    } else {
        entries = listTree(session_.engine().scenes().activeScene());
    }
    for (const TreeEntry& entry : entries) {
        printer_.report(entry.text(), JsonObject()
                                          .add("kind", "object")
                                          .add("path", entry.path)
                                          .add("depth", entry.depth)
                                          .add("active", entry.activeSelf)
                                          .add("components", entry.components));
    }
    return CommandResult::ok();
}

CommandResult CommandInterpreter::get(Arguments& a) {
    const std::string path = a.word();
    const std::string componentDotField = a.word();
    a.end();
    std::string problem;
    bool unknownName = false;
    const auto value = session_.valueText(path, componentDotField, problem, unknownName);
    if (!value) {
        return CommandResult::error(problem);
    }
    printer_.report(*value, JsonObject()
                                .add("kind", "value")
                                .add("path", path)
                                .add("field", componentDotField)
                                .add("value", *value));
    return CommandResult::ok();
}

CommandResult CommandInterpreter::filter(Arguments& a) {
    const std::string text = a.optionalWord().value_or("");
    a.end();
    printer_.setFilter(text);
    return CommandResult::ok();
}

// Works in two steps: fieldOwner finds the component and fills in the field's name, then setField
// converts and stores the value. Either one explains its failure in problem.
CommandResult CommandInterpreter::set(Arguments& a) {
    const std::string path = a.word();
    const std::string componentDotField = a.word();
    const std::string value = a.word();
    a.end();
    std::string field, problem;
    engine::Component* c = session_.fieldOwner(path, componentDotField, field, problem);
    if (c == nullptr || !session_.setField(*c, field, value, problem)) {
        return CommandResult::error(problem);
    }
    return CommandResult::ok();
}

// execute has already dropped the word expect, so check finds the kind of expectation as its first
// argument.
CommandResult CommandInterpreter::expect(Arguments& a) {
    return expectations_.check(a);
}

CommandResult CommandInterpreter::restart(Arguments& a) {
    a.end();
    // The session calls back into attach for the new engine. References to the old engine must not
    // be kept across this, which is why handlers ask the session for the engine each time. Nothing
    // here resets the expectations, so their count carries on.
    session_.restart();
    return CommandResult::ok();
}

CommandResult CommandInterpreter::help(Arguments& a) {
    const auto name = a.optionalWord();
    a.end();
    if (!name) {
        printer_.line("help", "commands (the same in play and in scenario scripts; # starts a "
                              "comment):");
        printHelp(helpRows(commands()));
        return CommandResult::ok();
    }
    // Comes before the table lookup, because expect is also an ordinary command and would
    // otherwise show just its own row.
    if (*name == "expect") {
        printer_.line("help", "expectations (a failed one stops a scenario with file:line: "
                              "expected ..., got ...):");
        printHelp(helpRows(Expectations::kinds()));
        return CommandResult::ok();
    }
    const Command* command = findCommand(commands(), *name);
    if (command == nullptr) {
        return CommandResult::error(unknownName("command", *name, commandNames(commands())));
    }
    // Views the one table row as a span of length 1, so a single command goes through the same
    // printing as the full list.
    printHelp(helpRows(std::span(command, 1)));
    return CommandResult::ok();
}

// Lines and rows are paired by index, so helpLines must return one line for each row, in the same
// order.
void CommandInterpreter::printHelp(
    std::span<const std::pair<std::string_view, std::string_view>> rows) const {
    const auto lines = helpLines(rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        printer_.line("help", lines[i],
                      JsonObject().add("usage", rows[i].first).add("help", rows[i].second));
    }
}

// Offers what may follow: command names for the first word, kinds or command names after expect or
// help, and object paths of the active scene elsewhere. With "help " before and "wa" typed, the
// result is wait and wait-scene.
std::vector<std::string> CommandInterpreter::completions(std::string_view before,
                                                         std::string_view word) const {
    std::string problem;
    // Text that cannot be split counts as no words, so command names are offered.
    const auto words = tokenize(before, problem).value_or(std::vector<std::string>{});
    std::vector<std::string> all;
    if (words.empty()) {
        for (const auto name : commandNames(commands())) {
            all.emplace_back(name);
        }
    } else if (words.size() == 1 && (words[0] == "expect" || words[0] == "help")) {
        for (const auto name :
             words[0] == "help" ? commandNames(commands()) : commandNames(Expectations::kinds())) {
            all.emplace_back(name);
        }
    } else {
        for (const TreeEntry& entry : listTree(session_.engine().scenes().activeScene())) {
            all.push_back(entry.path);
        }
    }
    // An empty word is a prefix of everything and keeps the full list.
    std::erase_if(all, [word](const std::string& c) { return !c.starts_with(word); });
    return all;
}

// Stops nothing by itself; the caller sees the Quit status and ends its loop.
CommandResult CommandInterpreter::quit(Arguments& a) {
    a.end();
    return {Status::Quit, ""};
}

// Runs a line and also shows its failure, which execute only returns. The text line gets an
// "error: " prefix, while the JSON carries the bare message. The result still goes back, so the
// caller can notice Quit.
CommandResult playLine(CommandInterpreter& interpreter, std::string_view line) {
    const CommandResult r = interpreter.execute(line);
    if (r.status != CommandResult::Status::Ok && r.status != CommandResult::Status::Quit) {
        interpreter.printer().line("error", "error: " + r.message,
                                   JsonObject().add("message", r.message));
    }
    return r;
}

} // namespace app
