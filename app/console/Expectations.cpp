/*
 * Checks the running game against what a scenario line expects and keeps account of the log lines
 * it has written. check() finds the handler for the first word in the kinds() table and runs it;
 * the handler reads its arguments to the end before it looks at the game, so badly formed input is
 * found before anything is compared. record() feeds two separate lists: recent_, which the
 * expectations use up as they run, and unnamedErrors_, which holds error lines until a log
 * expectation names them. finish() settles what is left there against the texts collected by
 * allow(), so it belongs after the last line of the scenario.
 */
#include "app/console/Expectations.hpp"

#include "platform/ads/AdsSdk.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/ParticleSystem.hpp"
#include "platform/engine/Quoted.hpp"
#include "platform/engine/Scene.hpp"
#include "platform/engine/StoredSettings.hpp"
#include "platform/vehicle/CarController.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

std::string inQuotes(std::string_view s) {
    return engine::quoted(s, '"');
}

std::string lineText(const engine::LogEntry& entry) {
    return std::string(engine::levelName(entry.level)) + ": " + entry.message;
}

/// A number as a person writes it: 0.6, 1, 3.45.
std::string shortText(double value) {
    // %g keeps six significant digits, so 1234567 prints as 1.23457e+06 and two values that differ
    // further down look the same in a message. The longest such text is well within 32 bytes.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The default for position, scale and speed, where the line may give another, and the fixed limit
// for float parameters of an animator. The time scale has its own, tighter limit.
constexpr double kTolerance = 0.01;

} // namespace

// The table is static, so the span stays valid after the return. The name and the handler of a row
// are all that check() needs to run it; a new kind is a new row plus its method.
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
         "the field (or a value get shows) shows VALUE (references show the path or name they "
         "lead to)",
         &Expectations::field},
        {"animator", "expect animator PATH STATE [PARAMETER VALUE]",
         "the animator at PATH is in STATE (and its parameter has VALUE: true or false, or a "
         "number within 0.01)",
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
        {"absent", "expect absent PATH", "no live object at PATH (never there, or destroyed)",
         &Expectations::absent},
        {"particles", "expect particles PATH MIN [MAX]",
         "the particle system at PATH has MIN (to MAX) live particles of its own",
         &Expectations::particles},
        {"ad", "expect ad showing|none", "whether an interstitial ad covers the game",
         &Expectations::ad},
        {"setting", "expect setting KEY VALUE|none", "the stored setting KEY, or that it has none",
         &Expectations::setting},
    };
    return table;
}

// Turns one `expect` line into a result and does the bookkeeping shared by all kinds: usage
// errors, starting the log afresh and counting. Handlers therefore leave held_ alone, and only
// log() touches recent_ itself.
CommandResult Expectations::check(Arguments& args) {
    const auto table = kinds();
    const auto what = args.optionalWord();
    if (!what) {
        // With no word at all, the answer lists the kinds from the table, as in "usage: expect
        // log|no-log|active ...".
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
    // A handler reports words that do not fit by throwing, and the usage line of its own kind is
    // the answer. This return skips the steps below, so the log lines and the count stay as they
    // were.
    try {
        result = (this->*kind->run)(args);
    } catch (const UsageError&) {
        return CommandResult::error(usageLine(*kind));
    }
    // An Error means the line itself was wrong and nothing was checked, so the corrected line can
    // still see the same log. log() is left out because it trims recent_ itself. With lines A, B
    // and C waiting, `expect log "B"` leaves C, and a following `expect scene` that runs drops C
    // whether it holds or fails.
    if (result.status != CommandResult::Status::Error && kind->run != &Expectations::log) {
        recent_.clear();
    }
    if (result.status == CommandResult::Status::Ok) {
        ++held_;
    }
    return result;
}

// An error line goes into both lists as separate copies. Clearing recent_ therefore does not
// forgive the error; it still counts in finish() unless it is named or allowed.
void Expectations::record(const engine::LogEntry& entry) {
    recent_.push_back(entry);
    if (entry.level == engine::LogLevel::Error) {
        unnamedErrors_.push_back(entry);
    }
}

// Stores the text without looking at the lines written so far, which is why the order of the error
// and its allowance does not matter. Giving the same text twice lets two lines pass. The
// UsageError is not caught here, since this does not run through check(); the caller has to handle
// it.
CommandResult Expectations::allow(Arguments& a) {
    const std::string what = a.word();
    const std::string text = a.word();
    a.end();
    if (what != "error") {
        throw UsageError{};
    }
    allowed_.push_back(text);
    return CommandResult::ok();
}

// Goes through the unnamed errors in the order they were written and pairs each with the first
// allowance whose text occurs in its message. Lines without a partner are counted and listed with
// their frame.
CommandResult Expectations::finish() {
    std::string unnamed;
    std::size_t count = 0;
    for (const auto& entry : unnamedErrors_) {
        const auto allowance = std::find_if(allowed_.begin(), allowed_.end(), [&](const auto& t) {
            return entry.message.find(t) != std::string::npos;
        });
        if (allowance != allowed_.end()) {
            // An allowance is spent on one line: with two errors containing "timeout" and one
            // `allow error "timeout"`, the first passes and the second is reported. The iterator
            // is invalid after the erase, so the loop moves straight on.
            allowed_.erase(allowance);
            continue;
        }
        ++count;
        unnamed += count == 1 ? " frame " : "; frame ";
        unnamed += std::to_string(entry.frame);
        unnamed += ' ';
        unnamed += inQuotes(entry.message);
    }
    // Cleared on success and failure alike, so a second call reports only errors recorded since.
    // Allowances that found no line stay in allowed_.
    unnamedErrors_.clear();
    if (count == 0) {
        return CommandResult::ok();
    }
    return CommandResult::failed(
        "expected no error line that no expectation names, got " + std::to_string(count) +
        (count == 1 ? " (name it" : " (name each") +
        " with expect log error \"TEXT\" or let it pass with allow error \"TEXT\"):" + unnamed);
}

// Looks for the earliest waiting line that contains the text and, if given, has the level. On a
// match it uses up the lines through that one; on failure it leaves recent_ untouched, so another
// log expectation can still search the same lines.
CommandResult Expectations::log(Arguments& a) {
    std::string text = a.word();
    std::optional<std::string> levelWord;
    // The level comes first but is optional, so the first word is known to be a level only when
    // another follows. `expect log error` alone looks for the text "error" at any level.
    if (a.left() > 0) {
        levelWord = std::move(text);
        text = a.word();
    }
    a.end();
    std::optional<engine::LogLevel> wanted;
    if (levelWord) {
        wanted = engine::parseLevel(*levelWord);
        // A misspelt level is an Error rather than a failed expectation, as no line was compared.
        if (!wanted) {
            return CommandResult::error("unknown log level '" + *levelWord +
                                        "' (info, warning, error)");
        }
    }
    const auto match = std::find_if(recent_.begin(), recent_.end(), [&](const auto& entry) {
        return entry.message.find(text) != std::string::npos && (!wanted || entry.level == *wanted);
    });
    // The message shows every waiting line, joined by " | ", so the reader can see what was
    // written instead.
    if (match == recent_.end()) {
        std::string got = recent_.empty() ? "no log line" : "";
        for (const auto& entry : recent_) {
            got += (got.empty() ? "" : " | ") + lineText(entry);
        }
        const std::string levelText = wanted ? std::string(engine::levelName(*wanted)) + " " : "";
        return CommandResult::failed("expected log " + levelText + inQuotes(text) + ", got " + got);
    }
    if (match->level == engine::LogLevel::Error) {
        // The two lists hold copies, so the entry is found again by frame and message. Only one is
        // removed: if the same error was written twice in one frame, each needs its own
        // expectation. Finding none is fine, for example after finish() has emptied the list.
        const auto named = std::find_if(
            unnamedErrors_.begin(), unnamedErrors_.end(), [&](const engine::LogEntry& e) {
                return e.frame == match->frame && e.message == match->message;
            });
        if (named != unnamedErrors_.end()) {
            unnamedErrors_.erase(named);
        }
    }
    // The matched line goes too: with five lines and a match on the third, the fourth and fifth
    // remain. Error lines skipped on the way stay in unnamedErrors_ and still count at the end.
    // This has to come last, because match points into recent_.
    recent_.erase(recent_.begin(), match + 1); // later lines stay for the next expectation
    return CommandResult::ok();
}

// Searches the waiting lines at every level. After `expect log` has matched the second of five
// lines, this looks at the last three only. check() then empties the list, so the next expectation
// starts from here.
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

// Shared by active and inactive. A path that leads to no object fails both, so `inactive` cannot
// pass by a misspelt path; absent() is the check for an object that should not be there.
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
    if (now != name) {
        return CommandResult::failed("expected scene " + inQuotes(name) + ", got " + inQuotes(now));
    }
    return CommandResult::ok();
}

// Compares the value as text, exactly and without a tolerance: a field shown as 1 does not match
// 1.0.
CommandResult Expectations::field(Arguments& a) {
    const std::string path = a.word();
    const std::string componentDotField = a.word();
    const std::string wanted = a.word();
    a.end();
    const std::string expected =
        "expected field " + path + " " + componentDotField + " " + inQuotes(wanted) + ", got ";
    std::string problem;
    // Set by valueText() to tell a wrong name in the scenario line, which is an Error and keeps
    // the waiting log lines, from a value that could not be had for another reason, which is a
    // failed expectation. Within this method it hides the function of the same name.
    bool unknownName = false;
    const auto value = session_.valueText(path, componentDotField, problem, unknownName);
    if (!value) {
        return unknownName ? CommandResult::error(problem)
                           : CommandResult::failed(expected + problem);
    }
    if (*value != wanted) {
        return CommandResult::failed(expected + inQuotes(*value));
    }
    return CommandResult::ok();
}

// Checks the state first and the parameter only once the state fits, so a failure names the first
// thing that is wrong.
CommandResult Expectations::animator(Arguments& a) {
    const std::string path = a.word();
    const std::string state = a.word();
    const auto parameter = a.optionalWord();
    // The value is read only when a parameter was given, so the two come together or not at all.
    const std::string wanted = parameter ? a.word() : std::string();
    a.end();
    std::string expected = "expected animator " + path + " in state " + inQuotes(state);
    if (parameter) {
        expected += " with " + *parameter + " " + wanted;
    }
    expected += ", got ";
    std::string problem;
    const auto* animator = session_.componentAt<engine::Animator>(path, "animator", problem);
    if (animator == nullptr) {
        return CommandResult::failed(expected + problem);
    }
    if (animator->currentState() != state) {
        return CommandResult::failed(expected + inQuotes(animator->currentState()));
    }
    if (!parameter) {
        return CommandResult::ok();
    }
    // The animator, not the wording of the value, decides how the value is read. For a bool
    // parameter "1" is an Error, not another way to write true.
    if (animator->hasBool(*parameter)) {
        if (wanted != "true" && wanted != "false") {
            return CommandResult::error(
                *parameter + " is a bool parameter: expected true or false, got '" + wanted + "'");
        }
        const bool now = animator->getBool(*parameter);
        return now == (wanted == "true")
                   ? CommandResult::ok()
                   : CommandResult::failed(expected + *parameter + " " + (now ? "true" : "false"));
    }
    if (animator->hasFloat(*parameter)) {
        const auto number = parseNumber(wanted);
        if (!number) {
            return CommandResult::error(
                *parameter + " is a float parameter: expected a number, got '" + wanted + "'");
        }
        const double now = animator->getFloat(*parameter);
        // The limit is fixed here: with 0.6 wanted, 0.605 holds and 0.62 fails.
        return std::abs(now - *number) <= kTolerance
                   ? CommandResult::ok()
                   : CommandResult::failed(expected + *parameter + " " + shortText(now));
    }
    // Reached when the name is neither a bool nor a float parameter of this animator. It counts as
    // a failed expectation, unlike an unknown field name in field().
    return CommandResult::failed(expected + "no parameter " + inQuotes(*parameter));
}

// Shared by position and scale, which differ only in the vector read from the object and in the
// wording of the message.
CommandResult Expectations::vector(Arguments& a, bool scale) {
    const std::string path = a.word();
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
    // The wanted numbers are narrowed to float, the type the vector holds, so a value such as 0.1
    // is rounded the same way on both sides before they are compared.
    const engine::Vector3 wanted{static_cast<float>(x), static_cast<float>(y),
                                 static_cast<float>(z)};
    const engine::Vector3 p = scale ? o->lossyScale() : o->position();
    // One distance is judged for the whole vector, so the tolerance is not a separate limit for
    // each axis. A distance equal to the tolerance still holds.
    if (engine::distance(p, wanted) > tolerance) {
        char got[96];
        // Three decimals are shown, so with a very small tolerance a miss can print the same
        // numbers as were wanted. snprintf cuts off huge values rather than writing past the
        // buffer.
        std::snprintf(got, sizeof got, "(%.3f, %.3f, %.3f)", static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(p.z));
        return CommandResult::failed(expected + got);
    }
    return CommandResult::ok();
}

// Without a clip name any sound from the source will do; with one, the name must match exactly.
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
    if (!source->isPlaying()) {
        return CommandResult::failed(expected + "silent");
    }
    // A source can report that it plays and yet give no clip; the "?" then stands in for the name
    // in the comparison and the message.
    const std::string now = clip ? clip->name : std::string("?");
    if (clipName && now != *clipName) {
        return CommandResult::failed(expected + "playing " + inQuotes(now));
    }
    return CommandResult::ok();
}

// A path without an audio source fails instead of counting as silent, so a wrong path cannot make
// the check hold.
CommandResult Expectations::notPlaying(Arguments& a) {
    const std::string path = a.word();
    a.end();
    const std::string expected = "expected " + path + " silent, got ";
    std::string problem;
    const auto* source = session_.componentAt<engine::AudioSource>(path, "audio source", problem);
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
    // The difference is taken with its sign: a car at -5 does not satisfy a wanted speed of 5.
    if (std::abs(car->speed() - wanted) > tolerance) {
        return CommandResult::failed(expected + shortText(car->speed()));
    }
    return CommandResult::ok();
}

CommandResult Expectations::timescale(Arguments& a) {
    const double wanted = a.number();
    a.end();
    const double scale = session_.engine().time().timeScale();
    // The limit is much tighter than kTolerance and cannot be set in the line: 0.505 does not pass
    // for 0.5.
    if (std::abs(scale - wanted) > 1e-4) {
        return CommandResult::failed("expected time scale " + shortText(wanted) + ", got " +
                                     shortText(scale));
    }
    return CommandResult::ok();
}

// Asks the scene directly because here finding nothing is the success. An inactive object still
// counts as present, and only the active scene is searched.
CommandResult Expectations::absent(Arguments& a) {
    const std::string path = a.word();
    a.end();
    const engine::Scene& scene = session_.engine().scenes().activeScene();
    if (const engine::GameObject* o = scene.find(path)) {
        return CommandResult::failed("expected no object '" + path + "' in scene '" + scene.name() +
                                     "', got one (" +
                                     (o->activeInHierarchy() ? "active" : "inactive") + ")");
    }
    return CommandResult::ok();
}

// MIN and MAX are both included: `5 10` holds for 5 and for 10 but not for 11, and `0 0` demands
// that none are live. Without MAX there is no upper limit.
CommandResult Expectations::particles(Arguments& a) {
    const std::string path = a.word();
    const double min = a.number(0);
    const auto max = a.optionalNumber(min);
    a.end();
    std::string expected = "expected " + path + " with " + shortText(min);
    expected += max ? " to " + shortText(*max) : std::string(" or more");
    expected += " live particles, got ";
    std::string problem;
    const auto* system =
        session_.componentAt<engine::ParticleSystem>(path, "particle system", problem);
    if (system == nullptr) {
        return CommandResult::failed(expected + problem);
    }
    const auto count = static_cast<double>(system->particleCount());
    if (count < min || (max && count > *max)) {
        return CommandResult::failed(expected + shortText(count));
    }
    return CommandResult::ok();
}

// Takes just the two words showing and none; another word is thrown back to check(), which answers
// with the usage line.
CommandResult Expectations::ad(Arguments& a) {
    const std::string wanted = a.word();
    a.end();
    if (wanted != "showing" && wanted != "none") {
        throw UsageError{};
    }
    const auto* sdk = session_.engine().findService<ads::AdsSdk>();
    // An engine without the ads service counts as showing no ad, so `none` holds there and
    // `showing` fails.
    const bool showing = sdk != nullptr && sdk->isShowing();
    if (showing != (wanted == "showing")) {
        return CommandResult::failed(
            std::string("expected ") +
            (showing ? "no ad on screen, got an interstitial covering the game"
                     : "an interstitial covering the game, got no ad on screen"));
    }
    return CommandResult::ok();
}

CommandResult Expectations::setting(Arguments& a) {
    const std::string key = a.word();
    const std::string wanted = a.word();
    a.end();
    const engine::StoredSettings& settings = session_.engine().settings();
    // Both sides are compared in their printed form, where a stored value has quotes and a missing
    // key is the bare word none. A setting that holds the text none is therefore not taken for a
    // missing one.
    const std::string now =
        settings.hasKey(key) ? inQuotes(settings.getString(key)) : std::string("none");
    const std::string want = wanted == "none" ? wanted : inQuotes(wanted);
    if (now != want) {
        return CommandResult::failed("expected setting " + key + " " + want + ", got " + now);
    }
    return CommandResult::ok();
}

} // namespace app
