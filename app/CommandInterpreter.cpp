/*
 * Turns one line of text into an action on the running game or a check of its state, and gives the
 * outcome back as a CommandResult. The line is split into words, the first word picks a handler,
 * and the handler checks its arguments before it looks up objects in the active scene and touches
 * the game. Engine log lines flow through a sink into recent_, which the expect checks search and
 * trim. An Error means the command could not be understood or applied; a Failed means a
 * well-formed expectation or wait did not come true.
 */
#include "app/CommandInterpreter.hpp"

#include "app/GameStateReport.hpp"
#include "app/Tokenizer.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Slider.hpp"
#include "platform/vehicle/CarController.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace app {

namespace {

using Status = CommandResult::Status;

// A result left at its defaults means success. The expect handler relies on this: it starts with
// such a result and changes it only when a check does not hold.
CommandResult ok() {
    return {};
}
// For commands that are malformed or cannot be applied. After an expectation with this status the
// recent log lines are kept.
CommandResult error(std::string message) {
    return {Status::Error, std::move(message)};
}
// For well-formed commands whose expected state did not come about.
CommandResult failed(std::string message) {
    return {Status::Failed, std::move(message)};
}

// Accepts the text only if all of it is one finite number: "1.5" gives 1.5, while "1.5x" stops at
// the x and gives nothing. Empty text gives nothing too. Parsing does not depend on the locale,
// and a leading space or plus sign is refused.
std::optional<double> number(const std::string& text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", so the finite check is needed. A NaN would slip
    // through the range checks of callers, because comparisons with it are false.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Compares with the engine's own level names, so the spelling and case must be those seen in the
// log.
std::optional<engine::LogLevel> level(const std::string& text) {
    for (auto l : {engine::LogLevel::Info, engine::LogLevel::Warning, engine::LogLevel::Error}) {
        if (engine::levelName(l) == text) {
            return l;
        }
    }
    return std::nullopt;
}

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// Written out as it stands by the help command. A verb added to execute appears here only if it is
// added by hand.
constexpr const char* kHelp =
    "click PATH | slide PATH VALUE | press KEY | hold KEY | release KEY\n"
    "drive THROTTLE STEER | wait N | wait Ns | wait Nf | wait-scene NAME [SECONDS]\n"
    "skip-ad | ads-fill on|off | state | filter [TEXT] | set PATH COMPONENT.FIELD VALUE\n"
    "restart | help | quit\n"
    "expect log|no-log|active|inactive|scene|field|animator|position|scale|playing|\n"
    "       not-playing|speed|timescale ...   (see the README)\n";

} // namespace

// The direct call covers the engine that already exists, and the callback covers the ones the
// session reports on later starts. Without the callback, log lines of a later engine would reach
// neither the printer nor the expectations. The session, stream and printer are held by reference
// and must outlive this object.
CommandInterpreter::CommandInterpreter(GameSession& session, std::ostream& out, LogPrinter& printer)
    : session_(session), out_(out), printer_(printer) {
    session_.setOnStart([this](engine::Engine& e) { attach(e); });
    attach(session_.engine());
}

// The callback captures this, so it is cleared here; a later start would otherwise call into a
// destroyed object.
CommandInterpreter::~CommandInterpreter() {
    session_.setOnStart(nullptr);
}

// Each entry is stored before it is printed. The filter command acts on the printer alone, so a
// line hidden from the output can still be found by an expectation.
void CommandInterpreter::attach(engine::Engine& e) {
    e.log().addSink([this](const engine::LogEntry& entry) {
        recent_.push_back(entry);
        printer_.print(entry);
    });
}

CommandResult CommandInterpreter::execute(std::string_view line) {
    std::string problem;
    const auto words = tokenize(line, problem);
    if (!words) {
        return error(problem);
    }
    // A line without words counts as success. The check also guards the access to w[0] below.
    if (words->empty()) {
        return ok();
    }
    const Words& w = *words;
    const std::string& verb = w[0];
    if (verb == "click") {
        return click(w);
    }
    if (verb == "slide") {
        return slide(w);
    }
    if (verb == "press" || verb == "hold" || verb == "release") {
        return key(w);
    }
    if (verb == "drive") {
        return drive(w);
    }
    if (verb == "wait") {
        return wait(w);
    }
    if (verb == "wait-scene") {
        return waitScene(w);
    }
    if (verb == "skip-ad") {
        return skipAd();
    }
    if (verb == "state") {
        return state();
    }
    if (verb == "filter") {
        printer_.setFilter(w.size() > 1 ? w[1] : "");
        return ok();
    }
    if (verb == "set") {
        return set(w);
    }
    if (verb == "ads-fill") {
        auto* sdk = session_.engine().findService<ads::AdsSdk>();
        // The word count is tested first, because w[1] may not exist. A missing ads service gets
        // the same usage answer as a wrong argument.
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off") || sdk == nullptr) {
            return error("usage: ads-fill on|off");
        }
        // Changes one member in a copy of the current settings and hands the whole back, so the
        // other settings keep their values.
        ads::AdsSdkConfig config = sdk->config();
        config.fill = w[1] == "on";
        sdk->setConfig(config);
        return ok();
    }
    if (verb == "restart") {
        // recent_ is not emptied here, so a line logged before the restart can still satisfy a
        // later "expect log".
        session_.restart();
        return ok();
    }
    if (verb == "help") {
        out_ << kHelp;
        return ok();
    }
    if (verb == "quit" || verb == "exit") {
        // Only reports the wish to stop; ending the loop is up to the caller.
        return {Status::Quit, ""};
    }
    if (verb == "expect") {
        return expect(w);
    }
    return error(
        "unknown command '" + verb +
        "' (try: click, slide, press, hold, release, drive, "
        "wait, wait-scene, skip-ad, ads-fill, state, filter, set, restart, quit, expect, help)");
}

// Looks in the active scene only. On null, problem holds the reason, ready to be shown to the
// user; on success it is left untouched, so callers read it only after a null.
engine::GameObject* CommandInterpreter::object(const std::string& path,
                                               std::string& problem) const {
    engine::Scene& scene = session_.engine().scenes().activeScene();
    engine::GameObject* o = scene.find(path);
    if (o == nullptr) {
        problem = "no object '" + path + "' in scene '" + scene.name() + "'";
    }
    return o;
}

// Finds the component named before the dot and stores the name after it in field. On null, problem
// tells whether the object, the form of the argument or the component was at fault.
engine::Component* CommandInterpreter::component(const std::string& path,
                                                 const std::string& kindDotField,
                                                 std::string& field, std::string& problem) const {
    engine::GameObject* o = object(path, problem);
    if (o == nullptr) {
        return nullptr;
    }
    // The split is at the first dot, so "MeshRenderer.material" gives MeshRenderer and material,
    // and further dots would stay in the field name. A missing dot, a leading one (".material")
    // and a trailing one ("MeshRenderer.") are refused, which keeps both parts non-empty.
    const auto dot = kindDotField.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == kindDotField.size()) {
        problem = "expected COMPONENT.FIELD, got '" + kindDotField + "'";
        return nullptr;
    }
    const std::string kind = kindDotField.substr(0, dot);
    field = kindDotField.substr(dot + 1);
    engine::Component* c = session_.findComponent(*o, kind);
    if (c == nullptr) {
        problem = "object '" + path + "' has no component " + kind;
    }
    return c;
}

CommandResult CommandInterpreter::click(const Words& w) {
    if (w.size() != 2) {
        return error("usage: click PATH");
    }
    std::string problem;
    engine::GameObject* o = object(w[1], problem);
    if (o == nullptr) {
        return error(problem);
    }
    auto* button = o->getComponent<engine::Button>();
    if (button == nullptr) {
        return error("'" + w[1] + "' is not a button");
    }
    // The button itself decides whether it takes the click, and a false answer is reported so that
    // a script does not go on as if the click had worked.
    if (!button->click()) {
        return error("button '" + w[1] + "' is hidden; the click was ignored");
    }
    return ok();
}

CommandResult CommandInterpreter::slide(const Words& w) {
    // The value is parsed only when the word count fits, so a wrong count and a bad number both
    // end in the usage line. No range is checked here.
    const auto value = w.size() == 3 ? number(w[2]) : std::nullopt;
    if (!value) {
        return error("usage: slide PATH VALUE");
    }
    std::string problem;
    engine::GameObject* o = object(w[1], problem);
    if (o == nullptr) {
        return error(problem);
    }
    auto* slider = o->getComponent<engine::Slider>();
    if (slider == nullptr) {
        return error("'" + w[1] + "' is not a slider");
    }
    // Tested before the value is set, so a hidden slider keeps its old value.
    if (!slider->isActiveAndEnabled()) {
        return error("slider '" + w[1] + "' is hidden");
    }
    slider->setValue(static_cast<float>(*value));
    return ok();
}

// Serves press, hold and release, told apart by w[0]. Only press advances the game; hold and
// release change the input and run no frame, so a wait has to follow before the game moves on.
CommandResult CommandInterpreter::key(const Words& w) {
    if (w.size() != 2) {
        return error("usage: " + w[0] + " KEY");
    }
    const auto k = engine::parseKey(w[1]);
    if (!k) {
        return error("unknown key '" + w[1] + "'");
    }
    engine::Input& input = session_.engine().input();
    if (w[0] == "press") {
        input.tap(*k);
        session_.engine().run(2); // the frame the key goes down, and the one it comes up
    } else if (w[0] == "hold") {
        input.press(*k);
    } else {
        input.release(*k);
    }
    return ok();
}

CommandResult CommandInterpreter::drive(const Words& w) {
    const auto throttle = w.size() == 3 ? number(w[1]) : std::nullopt;
    const auto steer = w.size() == 3 ? number(w[2]) : std::nullopt;
    // Both ends of the range are allowed: "drive 1 -0.5" passes and "drive 1.2 0" gives the usage
    // line. The optionals are tested before they are read.
    if (!throttle || !steer || std::abs(*throttle) > 1 || std::abs(*steer) > 1) {
        return error("usage: drive THROTTLE STEER (each in -1..1)");
    }
    // Comes before the search for a player, so that in the garage the user gets this reason rather
    // than a message about a missing car.
    if (session_.engine().scenes().activeScene().name() == "menu") {
        return error("the car on display in the garage is not for driving; play a level first");
    }
    engine::GameObject* player = session_.engine().findWithTag("Player");
    // The controller may sit on the tagged object or on a child of it. No player and a player
    // without a controller give the same error below.
    auto* car =
        player != nullptr ? player->getComponentInChildren<vehicle::CarController>() : nullptr;
    if (car == nullptr) {
        return error("there is no player car to drive in scene '" +
                     session_.engine().scenes().activeScene().name() + "'");
    }
    car->setInput(static_cast<float>(*throttle), static_cast<float>(*steer));
    return ok();
}

// Advances the game by seconds or by frames; without a unit the amount is in seconds.
CommandResult CommandInterpreter::wait(const Words& w) {
    if (w.size() < 2 || w.size() > 3) {
        return error("usage: wait N (seconds) | wait Ns | wait Nf | wait N frames");
    }
    std::string amount = w[1];
    std::string unit = w.size() == 3 ? w[2] : "";
    // A suffix is split off only if no separate unit was given: "2f" becomes amount "2" and unit
    // "f". "wait 2f frames" keeps "2f" as the amount and is refused as no number, and a lone "s"
    // leaves an empty amount, which is refused as well.
    if (unit.empty() && !amount.empty() && (amount.back() == 's' || amount.back() == 'f')) {
        unit = amount.substr(amount.size() - 1);
        amount.pop_back();
    }
    const auto n = number(amount);
    // The limit of 86400 applies to seconds and frames alike, and it keeps the conversion to int
    // below in range.
    if (!n || *n < 0 || *n > 24 * 3600) {
        return error("wait: '" + w[1] + "' is not a duration");
    }
    engine::Engine& e = session_.engine();
    if (unit == "f" || unit == "frame" || unit == "frames") {
        // A fraction of a frame is dropped: "wait 2.7f" runs 2 frames.
        e.run(static_cast<int>(*n));
    } else if (unit.empty() || unit == "s" || unit == "seconds") {
        e.runFor(*n);
    } else {
        return error("wait: unknown unit '" + unit + "'");
    }
    return ok();
}

// Steps the game frame by frame until the named scene is active or the time limit, 30 seconds by
// default, is used up.
CommandResult CommandInterpreter::waitScene(const Words& w) {
    const auto limit = w.size() == 3 ? number(w[2]) : std::optional<double>(30.0);
    if (w.size() < 2 || w.size() > 3 || !limit || *limit < 0) {
        return error("usage: wait-scene NAME [SECONDS]");
    }
    engine::Engine& e = session_.engine();
    // The end is fixed once, before the first step. With a limit of 0 the loop runs no step and
    // the current scene is judged as it is.
    const double end = e.time().realTime() + *limit;
    while (e.scenes().activeScene().name() != w[1] && e.time().realTime() < end) {
        e.step();
    }
    // The loop ends on success and on timeout, so the name decides. A scene that arrives in the
    // very last step still counts.
    if (e.scenes().activeScene().name() != w[1]) {
        const std::string within = w.size() == 3 ? w[2] : "30";
        return failed("expected scene " + inQuotes(w[1]) + " within " + within + " s, got " +
                      inQuotes(e.scenes().activeScene().name()));
    }
    e.step(); // the new scene's components have their first frame
    return ok();
}

CommandResult CommandInterpreter::skipAd() {
    auto* sdk = session_.engine().findService<ads::AdsSdk>();
    // The service can be absent, so the pointer is tested before it is asked; both cases get the
    // same answer.
    if (sdk == nullptr || !sdk->isShowing()) {
        return error("no ad is on screen");
    }
    sdk->skip();
    return ok();
}

CommandResult CommandInterpreter::state() {
    // The report goes to the output stream and not into the engine's log, so "expect log" cannot
    // match its text.
    out_ << describeState(session_.engine());
    return ok();
}

CommandResult CommandInterpreter::set(const Words& w) {
    if (w.size() != 4) {
        return error("usage: set PATH COMPONENT.FIELD VALUE");
    }
    std::string field, problem;
    engine::Component* c = component(w[1], w[2], field, problem);
    // setField runs only when the component was found. Both steps write their reason into the same
    // string, so one return serves either failure.
    if (c == nullptr || !session_.setField(*c, field, w[3], problem)) {
        return error(problem);
    }
    return ok();
}

// Runs one check and then settles which log lines the next one may see. Usage errors found here
// return early and leave recent_ as it was.
CommandResult CommandInterpreter::expect(const Words& w) {
    if (w.size() < 2) {
        return error("usage: expect log|no-log|active|inactive|scene|field ...");
    }
    CommandResult result;
    const std::string& what = w[1];
    engine::Engine& e = session_.engine();
    if (what == "log" || what == "no-log") {
        result = expectLog(w, what == "log");
    } else if (what == "active" || what == "inactive") {
        if (w.size() != 3) {
            return error("usage: expect " + what + " PATH");
        }
        std::string problem;
        engine::GameObject* o = object(w[2], problem);
        const bool wanted = what == "active";
        // A missing object fails both forms: "inactive" needs an object that exists and is
        // inactive.
        if (o == nullptr) {
            result = failed("expected " + what + " " + w[2] + ", got " + problem);
        } else if (o->activeInHierarchy() != wanted) {
            result = failed("expected " + what + " " + w[2] + ", got " +
                            (wanted ? "inactive" : "active"));
        }
    } else if (what == "scene") {
        if (w.size() != 3) {
            return error("usage: expect scene NAME");
        }
        const std::string& name = e.scenes().activeScene().name();
        if (name != w[2]) {
            result = failed("expected scene " + inQuotes(w[2]) + ", got " + inQuotes(name));
        }
    } else if (what == "field") {
        result = expectField(w);
    } else if (what == "animator") {
        result = expectAnimator(w);
    } else if (what == "position" || what == "scale") {
        result = expectVector(w);
    } else if (what == "playing" || what == "not-playing") {
        result = expectPlaying(w, what == "playing");
    } else if (what == "speed") {
        result = expectSpeed(w);
    } else if (what == "timescale") {
        const auto wanted = w.size() == 3 ? number(w[2]) : std::nullopt;
        if (!wanted) {
            return error("usage: expect timescale VALUE");
        }
        const double scale = e.time().timeScale();
        // Leaves room for rounding: 1.00005 passes for 1, while 1.001 does not.
        if (std::abs(scale - *wanted) > 1e-4) {
            result = failed("expected time scale " + w[2] + ", got " + std::to_string(scale));
        }
    } else {
        return error("unknown expectation '" + what + "'");
    }
    // An expectation that was carried out, held or not, closes the window of recent lines. An
    // Error keeps them, so a mistyped check loses nothing, and expectLog trims the list itself.
    // After lines A, B and C, "expect log B" leaves C, and a following "expect scene" removes C
    // too.
    if (result.status != Status::Error && what != "log") {
        recent_.clear();
    }
    return result;
}

// Handles both forms; present is false for no-log, which takes no level, so four words there end
// in the usage line.
CommandResult CommandInterpreter::expectLog(const Words& w, bool present) {
    std::optional<engine::LogLevel> wantedLevel;
    std::string text;
    if (present && w.size() == 4) {
        wantedLevel = level(w[2]);
        if (!wantedLevel) {
            return error("unknown log level '" + w[2] + "' (info, warning, error)");
        }
        text = w[3];
    } else if (w.size() == 3) {
        text = w[2];
    } else {
        return error(present ? "usage: expect log [LEVEL] \"TEXT\""
                             : "usage: expect no-log \"TEXT\"");
    }
    // Takes the earliest line that contains the text, with case respected. If a level was given,
    // the same line must have it too.
    const auto match =
        std::find_if(recent_.begin(), recent_.end(), [&](const engine::LogEntry& entry) {
            return entry.message.find(text) != std::string::npos &&
                   (!wantedLevel || entry.level == *wantedLevel);
        });
    // Points into recent_, so it must not be read after the erase below.
    const engine::LogEntry* found = match != recent_.end() ? &*match : nullptr;
    const std::string levelText =
        wantedLevel ? std::string(engine::levelName(*wantedLevel)) + " " : "";
    // Nothing is removed on this path, and expect does not clear for log either, so the lines
    // remain for another attempt. The message lists them all, joined by " | ".
    if (present && found == nullptr) {
        std::string got = recent_.empty() ? "no log line" : "";
        for (const auto& entry : recent_) {
            got += (got.empty() ? "" : " | ") + std::string(engine::levelName(entry.level)) + ": " +
                   entry.message;
        }
        return failed("expected log " + levelText + inQuotes(text) + ", got " + got);
    }
    // A match exists at this point, so match + 1 is at most end(). Removing the matched line means
    // that a repeated expectation needs a second such line.
    if (present) {
        recent_.erase(recent_.begin(), match + 1); // later lines stay for the next expectation
        return ok();
    }
    if (found != nullptr) {
        return failed("expected no log " + inQuotes(text) + ", got " +
                      std::string(engine::levelName(found->level)) + ": " +
                      inQuotes(found->message) + " at frame " + std::to_string(found->frame));
    }
    return ok();
}

CommandResult CommandInterpreter::expectAnimator(const Words& w) {
    if (w.size() != 4) {
        return error("usage: expect animator PATH STATE");
    }
    std::string problem;
    auto* animator = componentAt<engine::Animator>(w[2], "animator", problem);
    // A missing object or component counts as an expectation that did not hold, not as a malformed
    // command.
    if (animator == nullptr) {
        return failed("expected animator " + w[2] + " in state " + inQuotes(w[3]) + ", got " +
                      problem);
    }
    if (animator->currentState() != w[3]) {
        return failed("expected animator " + w[2] + " in state " + inQuotes(w[3]) + ", got " +
                      inQuotes(animator->currentState()));
    }
    return ok();
}

CommandResult CommandInterpreter::expectPlaying(const Words& w, bool playing) {
    // The optional fourth word, a clip name, is accepted for playing only.
    if (w.size() != 3 && !(playing && w.size() == 4)) {
        return error(playing ? "usage: expect playing PATH [CLIP]"
                             : "usage: expect not-playing PATH");
    }
    std::string problem;
    auto* source = componentAt<engine::AudioSource>(w[2], "audio source", problem);
    const std::string expected =
        "expected " + w[2] +
        (playing ? " playing" + (w.size() == 4 ? " " + inQuotes(w[3]) : "") : " silent");
    if (source == nullptr) {
        return failed(expected + ", got " + problem);
    }
    // There may be no clip, so its name is read only after a test. Without a requested name,
    // isPlaying() alone decides.
    const auto clip = source->playingClip();
    const std::string now =
        source->isPlaying() && clip ? "playing " + inQuotes(clip->name) : "silent";
    const bool holds = playing
                           ? source->isPlaying() && (w.size() == 3 || (clip && clip->name == w[3]))
                           : !source->isPlaying();
    return holds ? ok() : failed(expected + ", got " + now);
}

CommandResult CommandInterpreter::expectSpeed(const Words& w) {
    const auto wanted = w.size() >= 4 ? number(w[3]) : std::nullopt;
    // The tolerance is optional and defaults to 0.01. A fifth word that is no number leaves this
    // empty and leads to the usage line.
    const auto tolerance = w.size() == 5 ? number(w[4]) : std::optional<double>(0.01);
    if (w.size() < 4 || w.size() > 5 || !wanted || !tolerance) {
        return error("usage: expect speed PATH VALUE [TOLERANCE]");
    }
    std::string problem;
    auto* car = componentAt<vehicle::CarController>(w[2], "car controller", problem);
    const std::string expected = "expected " + w[2] + " at speed " + w[3];
    if (car == nullptr) {
        return failed(expected + ", got " + problem);
    }
    // The sign counts: a car at -5 does not meet an expected 5, as the difference is 10. A
    // difference equal to the tolerance passes.
    if (std::abs(car->speed() - *wanted) > *tolerance) {
        return failed(expected + ", got " + std::to_string(car->speed()));
    }
    return ok();
}

CommandResult CommandInterpreter::expectVector(const Words& w) {
    const auto x = w.size() >= 6 ? number(w[3]) : std::nullopt;
    const auto y = w.size() >= 6 ? number(w[4]) : std::nullopt;
    const auto z = w.size() >= 6 ? number(w[5]) : std::nullopt;
    const auto tolerance = w.size() == 7 ? number(w[6]) : std::optional<double>(0.01);
    // Past this point all the optionals hold values, which the conversions below depend on.
    if (w.size() < 6 || w.size() > 7 || !x || !y || !z || !tolerance) {
        return error("usage: expect " + w[1] + " PATH X Y Z [TOLERANCE]");
    }
    std::string problem;
    engine::GameObject* o = object(w[2], problem);
    const engine::Vector3 wanted{static_cast<float>(*x), static_cast<float>(*y),
                                 static_cast<float>(*z)};
    const bool scale = w[1] == "scale";
    const std::string expected = "expected " + w[2] + (scale ? " scaled (" : " at (") + w[3] +
                                 ", " + w[4] + ", " + w[5] + ")";
    if (o == nullptr) {
        return failed(expected + ", got " + problem);
    }
    const engine::Vector3 p = scale ? o->lossyScale() : o->position();
    // The tolerance limits the straight distance, not each axis: 0.008 off in both x and y makes
    // about 0.0113 and fails at 0.01.
    if (engine::distance(p, wanted) > *tolerance) {
        char got[96];
        // Three decimals are shown, so a miss by less than that can look equal to the expected
        // value. Longer text is cut to the buffer.
        std::snprintf(got, sizeof got, "(%.3f, %.3f, %.3f)", static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(p.z));
        return failed(expected + ", got " + got);
    }
    return ok();
}

CommandResult CommandInterpreter::expectField(const Words& w) {
    if (w.size() != 5) {
        return error("usage: expect field PATH COMPONENT.FIELD VALUE");
    }
    std::string field, problem;
    engine::Component* c = component(w[2], w[3], field, problem);
    // A missing object or component is Failed here, whereas the set command reports it as an
    // Error.
    if (c == nullptr) {
        return failed("expected field " + w[2] + " " + w[3] + " " + inQuotes(w[4]) + ", got " +
                      problem);
    }
    const auto value = session_.fieldText(*c, field, problem);
    // The component exists but the field has no readable text, so this is an Error and the recent
    // log lines are kept.
    if (!value) {
        return error(problem);
    }
    // Compares text, not numbers: "1.0" does not match a field shown as "1".
    if (*value != w[4]) {
        return failed("expected field " + w[2] + " " + w[3] + " " + inQuotes(w[4]) + ", got " +
                      inQuotes(*value));
    }
    return ok();
}

} // namespace app
