/*
 * Checks statements about the running game, such as the active scene, a field's text or a line in
 * the log, and counts those that hold. The first argument picks a row of one table, and the member
 * function stored in that row does the check. Each handler reads all its arguments and calls end()
 * before it looks at the game, so a malformed line is turned down first. The log checks share
 * recent_, which is trimmed or emptied after a check so that the next one sees only newer lines.
 */
#include "app/Expectations.hpp"

#include "platform/engine/Animator.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/vehicle/CarController.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

// An exact match with the engine's level names, case included; other words give nothing, which the
// caller reports as an error.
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

std::string lineText(const engine::LogEntry& entry) {
    return std::string(engine::levelName(entry.level)) + ": " + entry.message;
}

/// A number as a person writes it: 0.6, 1, 3.45.
std::string shortText(double value) {
    char text[32];
    // Six significant digits without trailing zeros, so 1234567 comes out as 1.23457e+06. Even the
    // longest result fits the buffer.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The help texts in the table below mention this value in words and have to be changed along with
// it.
constexpr double kTolerance = 0.01;

} // namespace

// One table serves the lookup, the usage lines and the list of names, so a new expectation needs a
// row here and a handler. Being static, it outlives the call and the returned span stays valid.
std::span<const Expectations::Kind> Expectations::kinds() {
    static constexpr Kind table[] = {
        {"log", "expect log [LEVEL] \"TEXT\"",
         "a line containing TEXT was written since the last expectation", &Expectations::log},
        {"no-log", "expect no-log \"TEXT\"", "no such line was written since the last expectation",
         &Expectations::noLog},
        {"active", "expect active PATH", "the object is active in the hierarchy",
         &Expectations::active},
        {"inactive", "expect inactive PATH", "the object is not active in the hierarchy",
         &Expectations::inactive},
        {"scene", "expect scene NAME", "NAME is the active scene", &Expectations::scene},
        {"field", "expect field PATH COMPONENT.FIELD VALUE",
         "the field shows VALUE (references show the path or name they lead to)",
         &Expectations::field},
        {"animator", "expect animator PATH STATE", "the animator at PATH is in STATE",
         &Expectations::animator},
        {"position", "expect position PATH X Y Z [TOLERANCE]",
         "the object's world position, within 0.01 by default", &Expectations::position},
        {"scale", "expect scale PATH X Y Z [TOLERANCE]",
         "the object's world scale, within 0.01 by default", &Expectations::scale},
        {"playing", "expect playing PATH [CLIP]", "the audio source at PATH plays (CLIP)",
         &Expectations::playing},
        {"not-playing", "expect not-playing PATH", "the audio source at PATH is silent",
         &Expectations::notPlaying},
        {"speed", "expect speed PATH VALUE [TOLERANCE]",
         "the car at PATH, along its forward, within 0.01 by default", &Expectations::speed},
        {"timescale", "expect timescale VALUE", "the global time scale", &Expectations::timescale},
    };
    return table;
}

// Takes the first word to choose the row and leaves the remaining words to the handler.
CommandResult Expectations::check(Arguments& args) {
    const auto table = kinds();
    const auto what = args.optionalWord();
    // Without a word the answer lists the names in table order, joined by "|".
    if (!what) {
        std::string names;
        for (const Kind& k : table) {
            if (!names.empty()) {
                names += '|';
            }
            names += k.name;
        }
        return CommandResult::error("usage: expect " + names + " ...");
    }
    const Kind* kind = findCommand(table, *what);
    if (kind == nullptr) {
        return CommandResult::error(unknownName("expectation", *what, commandNames(table)));
    }
    CommandResult result;
    try {
        // The handlers share one signature and are called through the stored member pointer. A
        // UsageError leaves the handler at once and becomes the usage line of its row; the recent
        // log lines and the count stay as they were.
        result = (this->*kind->run)(args);
    } catch (const UsageError&) {
        return CommandResult::error(usageLine(*kind));
    }
    // Held or not, a completed check closes the window of recent lines. An Error keeps them for a
    // corrected attempt, and log is left out because it removes just the lines up to its match.
    if (result.status != CommandResult::Status::Error && kind->run != &Expectations::log) {
        recent_.clear();
    }
    // Failed and Error results do not count.
    if (result.status == CommandResult::Status::Ok) {
        ++held_;
    }
    return result;
}

CommandResult Expectations::log(Arguments& a) {
    std::string text = a.word();
    std::optional<std::string> levelWord;
    // The first word is the text unless another follows; then it was the level. In log warning
    // "low fuel" the level is warning and the text is low fuel.
    if (a.left() > 0) {
        levelWord = std::move(text);
        text = a.word();
    }
    a.end();
    std::optional<engine::LogLevel> wanted;
    if (levelWord) {
        wanted = level(*levelWord);
        if (!wanted) {
            return CommandResult::error("unknown log level '" + *levelWord +
                                        "' (info, warning, error)");
        }
    }
    // Finds the oldest line that contains the text and, if asked for, has the level. Case matters.
    const auto match = std::find_if(recent_.begin(), recent_.end(), [&](const auto& entry) {
        return entry.message.find(text) != std::string::npos && (!wanted || entry.level == *wanted);
    });
    // On failure the lines stay in recent_, and the message shows all of them.
    if (match == recent_.end()) {
        std::string got = recent_.empty() ? "no log line" : "";
        for (const auto& entry : recent_) {
            got += (got.empty() ? "" : " | ") + lineText(entry);
        }
        const std::string levelText = wanted ? std::string(engine::levelName(*wanted)) + " " : "";
        return CommandResult::failed("expected log " + levelText + inQuotes(text) + ", got " + got);
    }
    recent_.erase(recent_.begin(), match + 1); // later lines stay for the next expectation
    return CommandResult::ok();
}

// Looks only at lines still in recent_. It removes nothing itself; check empties the list
// afterwards even if a line was found, so the same line is not reported again by the next no-log.
CommandResult Expectations::noLog(Arguments& a) {
    const std::string text = a.word();
    a.end();
    const auto match = std::find_if(recent_.begin(), recent_.end(), [&](const auto& entry) {
        return entry.message.find(text) != std::string::npos;
    });
    if (match != recent_.end()) {
        return CommandResult::failed("expected no log " + inQuotes(text) + ", got " +
                                     std::string(engine::levelName(match->level)) + ": " +
                                     inQuotes(match->message) + " at frame " +
                                     std::to_string(match->frame));
    }
    return CommandResult::ok();
}

// The flag selects which state is expected. A missing object fails in both cases and is not taken
// as inactive.
CommandResult Expectations::activity(Arguments& a, bool wanted) {
    const std::string path = a.word();
    a.end();
    const std::string expected =
        std::string("expected ") + (wanted ? "active " : "inactive ") + path + ", got ";
    std::string problem;
    const engine::GameObject* o = session_.object(path, problem);
    if (o == nullptr) {
        return CommandResult::failed(expected + problem);
    }
    if (o->activeInHierarchy() != wanted) {
        return CommandResult::failed(expected + (wanted ? "inactive" : "active"));
    }
    return CommandResult::ok();
}

CommandResult Expectations::scene(Arguments& a) {
    const std::string name = a.word();
    a.end();
    const std::string& now = session_.engine().scenes().activeScene().name();
    // The name must match exactly, case included.
    if (now != name) {
        return CommandResult::failed("expected scene " + inQuotes(name) + ", got " + inQuotes(now));
    }
    return CommandResult::ok();
}

CommandResult Expectations::field(Arguments& a) {
    const std::string path = a.word();
    const std::string componentDotField = a.word();
    const std::string wanted = a.word();
    a.end();
    const std::string expected =
        "expected field " + path + " " + componentDotField + " " + inQuotes(wanted) + ", got ";
    std::string field, problem;
    // Splits the second argument and fills field, which is needed to read the text below. A
    // missing object or component is a failed expectation.
    engine::Component* c = session_.fieldOwner(path, componentDotField, field, problem);
    if (c == nullptr) {
        return CommandResult::failed(expected + problem);
    }
    const auto value = session_.fieldText(*c, field, problem);
    // A field that cannot be shown as text is an Error, so it neither counts as a failed check nor
    // clears the recent lines.
    if (!value) {
        return CommandResult::error(problem);
    }
    // Both sides are text, so a number must be written just as the field shows it.
    if (*value != wanted) {
        return CommandResult::failed(expected + inQuotes(*value));
    }
    return CommandResult::ok();
}

CommandResult Expectations::animator(Arguments& a) {
    const std::string path = a.word();
    const std::string state = a.word();
    a.end();
    const std::string expected =
        "expected animator " + path + " in state " + inQuotes(state) + ", got ";
    std::string problem;
    const auto* animator = session_.componentAt<engine::Animator>(path, "animator", problem);
    if (animator == nullptr) {
        return CommandResult::failed(expected + problem);
    }
    // Compares the state's name exactly with the one current at this moment; no frames are run to
    // wait for it.
    if (animator->currentState() != state) {
        return CommandResult::failed(expected + inQuotes(animator->currentState()));
    }
    return CommandResult::ok();
}

CommandResult Expectations::vector(Arguments& a, bool scale) {
    const std::string path = a.word();
    // The declarations are evaluated from left to right, so the words go to x, y and z in order.
    // As arguments of a single function call that order would not be guaranteed.
    const double x = a.number(), y = a.number(), z = a.number();
    const double tolerance = a.optionalNumber(0).value_or(kTolerance);
    a.end();
    const std::string expected = "expected " + path + (scale ? " scaled (" : " at (") +
                                 shortText(x) + ", " + shortText(y) + ", " + shortText(z) +
                                 "), got ";
    std::string problem;
    const engine::GameObject* o = session_.object(path, problem);
    if (o == nullptr) {
        return CommandResult::failed(expected + problem);
    }
    const engine::Vector3 wanted{static_cast<float>(x), static_cast<float>(y),
                                 static_cast<float>(z)};
    const engine::Vector3 p = scale ? o->lossyScale() : o->position();
    // One distance over all axes is compared: 0.006 off on each of the three gives about 0.0104,
    // which is outside 0.01.
    if (engine::distance(p, wanted) > tolerance) {
        char got[96];
        std::snprintf(got, sizeof got, "(%.3f, %.3f, %.3f)", static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(p.z));
        return CommandResult::failed(expected + got);
    }
    return CommandResult::ok();
}

CommandResult Expectations::playing(Arguments& a) {
    const std::string path = a.word();
    const auto clipName = a.optionalWord();
    a.end();
    std::string expected = "expected " + path + " playing";
    if (clipName) {
        expected += ' ';
        expected += inQuotes(*clipName);
    }
    expected += ", got ";
    std::string problem;
    const auto* source = session_.componentAt<engine::AudioSource>(path, "audio source", problem);
    if (source == nullptr) {
        return CommandResult::failed(expected + problem);
    }
    const auto clip = source->playingClip();
    // Silence is reported before the clip is considered, so a clip name matters only for a source
    // that plays.
    if (!source->isPlaying()) {
        return CommandResult::failed(expected + "silent");
    }
    // A playing source may have no clip to name; the question mark then stands in for it. Without
    // a requested clip such a source still passes.
    const std::string now = clip ? clip->name : std::string("?");
    if (clipName && now != *clipName) {
        return CommandResult::failed(expected + "playing " + inQuotes(now));
    }
    return CommandResult::ok();
}

CommandResult Expectations::notPlaying(Arguments& a) {
    const std::string path = a.word();
    a.end();
    const std::string expected = "expected " + path + " silent, got ";
    std::string problem;
    const auto* source = session_.componentAt<engine::AudioSource>(path, "audio source", problem);
    // A missing source is a failure here, not silence, so a mistyped path cannot pass.
    if (source == nullptr) {
        return CommandResult::failed(expected + problem);
    }
    if (source->isPlaying()) {
        const auto clip = source->playingClip();
        return CommandResult::failed(expected + "playing " +
                                     inQuotes(clip ? clip->name : std::string("?")));
    }
    return CommandResult::ok();
}

CommandResult Expectations::speed(Arguments& a) {
    const std::string path = a.word();
    const double wanted = a.number();
    const double tolerance = a.optionalNumber(0).value_or(kTolerance);
    a.end();
    const std::string expected = "expected " + path + " at speed " + shortText(wanted) + ", got ";
    std::string problem;
    const auto* car = session_.componentAt<vehicle::CarController>(path, "car controller", problem);
    if (car == nullptr) {
        return CommandResult::failed(expected + problem);
    }
    // Speed is compared with its sign, so reversing at 3 does not meet an expected 3. A difference
    // equal to the tolerance passes.
    if (std::abs(car->speed() - wanted) > tolerance) {
        return CommandResult::failed(expected + shortText(car->speed()));
    }
    return CommandResult::ok();
}

CommandResult Expectations::timescale(Arguments& a) {
    const double wanted = a.number();
    a.end();
    const double scale = session_.engine().time().timeScale();
    // The margin is fixed and cannot be given in the command: 0.50005 passes for 0.5, 0.501 does
    // not.
    if (std::abs(scale - wanted) > 1e-4) {
        return CommandResult::failed("expected time scale " + shortText(wanted) + ", got " +
                                     shortText(scale));
    }
    return CommandResult::ok();
}

} // namespace app
