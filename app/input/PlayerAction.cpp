/*
 * Reads player actions from text, writes them back as text and carries them out on the game. Text
 * is split into words, the name picks a reader from a table, and the reader builds the action;
 * writing and carrying out go the other way, from the variant's alternative to the overload for
 * its type. Name table, reader table and variant share one order, so a new kind needs an entry at
 * the same place in each, plus its own carryOut and a fitting addWords. Wrong words throw
 * UsageError, while other refusals come back with a problem text.
 */
#include "app/input/PlayerAction.hpp"

#include "app/input/Tokenizer.hpp"
#include "app/report/LogPrinter.hpp"
#include "app/session/GameSession.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/engine/Button.hpp"
#include "platform/engine/Slider.hpp"
#include "platform/engine/StandardLibrary.hpp"
#include "platform/vehicle/CarController.hpp"

#include <charconv>
#include <cmath>

namespace app {

namespace {

using Action = PlayerAction;

/// True with `problem` set while an interstitial covers the game: nothing under it can be
/// touched.
bool adCovers(GameSession& session, std::string& problem) {
    // A game without the ads service counts as not covered.
    const auto* sdk = session.engine().findService<ads::AdsSdk>();
    if (sdk != nullptr && sdk->isShowing()) {
        problem = "an ad covers the game; skip-ad skips it";
        return true;
    }
    return false;
}

/// The widget of kind T at `path`, which the player can touch: null with `problem` set while an
/// ad covers the game, when there is no object at `path`, or when it has no such widget.
template <class T>
T* widgetAt(GameSession& session, const std::string& path, const char* what, std::string& problem) {
    // The ad is tested before the path is looked up, so under an ad even a wrong path is answered
    // with the ad's message.
    if (adCovers(session, problem)) {
        return nullptr;
    }
    return session.componentAt<T>(path, problem, "'" + path + "' is not a " + what);
}

bool carryOut(GameSession& session, const Action::Click& click, std::string& problem) {
    auto* button = widgetAt<engine::Button>(session, click.path, "button", problem);
    // A null button means that widgetAt has already set the problem, so it is left as it is and
    // the last return passes the failure on.
    if (button != nullptr && !button->click()) {
        problem = "button '" + click.path + "' is hidden; the click was ignored";
        return false;
    }
    return button != nullptr;
}

bool carryOut(GameSession& session, const Action::Slide& slide, std::string& problem) {
    auto* slider = widgetAt<engine::Slider>(session, slide.path, "slider", problem);
    // Tested before the value is set, so that a refused slide leaves the slider where it was.
    if (slider != nullptr && !slider->isActiveAndEnabled()) {
        problem = "slider '" + slide.path + "' is hidden";
        return false;
    }
    if (slider != nullptr) {
        slider->setValue(slide.value);
    }
    return slider != nullptr;
}

bool carryOut(GameSession& session, const Action::SkipAd&, std::string& problem) {
    engine::Engine& e = session.engine();
    auto* sdk = e.findService<ads::AdsSdk>();
    if (sdk != nullptr) {
        // An ad that is due but not yet showing is handled first; otherwise the test below would
        // answer that there is no ad at all.
        if (const auto startsIn = sdk->showStartsIn()) {
            // Rounds the wait up to whole frames: 0.05 s at 0.02 s a frame is 2.5, so 3 frames.
            // The 1e-9 keeps a rounding error in the division, such as 3.0000000001, from adding a
            // frame, and the max below turns a wait of zero into 1 frame.
            const double frames = std::ceil(*startsIn / e.time().unscaledDeltaTime() - 1e-9);
            const int n = std::max(1, static_cast<int>(frames));
            problem = "the ad is not on screen yet; it can be skipped in " + std::to_string(n) +
                      (n == 1 ? " frame" : " frames");
            return false;
        }
    }
    if (sdk == nullptr || !sdk->isShowing()) {
        problem = "no ad is on screen";
        return false;
    }
    sdk->skip();
    // The skip completes at the SDK's next update: one frame, and the game is back.
    e.step();
    return true;
}

bool carryOut(GameSession& session, const Action::KeyDown& key, std::string&) {
    session.engine().input().press(key.key);
    return true;
}

bool carryOut(GameSession& session, const Action::KeyUp& key, std::string&) {
    session.engine().input().release(key.key);
    return true;
}

bool carryOut(GameSession& session, const Action::Tap& key, std::string&) {
    session.engine().input().tap(key.key);
    return true;
}

bool carryOut(GameSession& session, const Action::Drive& drive, std::string& problem) {
    // Tested before the car is looked up, so that the garage is answered with its own reason and
    // not with a missing car.
    if (session.inGarage()) {
        problem = "the car on display in the garage is not for driving; play a level first";
        return false;
    }
    engine::GameObject* player = session.playerCar();
    auto* car =
        player != nullptr ? player->getComponentInChildren<vehicle::CarController>() : nullptr;
    if (car == nullptr) {
        problem = "there is no player car to drive in scene '" +
                  session.engine().scenes().activeScene().name() + "'";
        return false;
    }
    car->setInput(drive.throttle, drive.steer);
    return true;
}

bool carryOut(GameSession& session, const Action::ToGarage&, std::string& problem) {
    if (adCovers(session, problem)) {
        return false;
    }
    // Asks for the scene by its build index; the ad test above must come first, as a refused
    // action may not change the game.
    session.engine().scenes().loadScene(GameSession::garageBuildIndex);
    return true;
}

bool carryOut(GameSession& session, const Action::Step& step, std::string&) {
    session.step(step.seconds);
    return true;
}

/// Appends the action's words, each after a blank.
void addWords(const Action::Click& a, std::string& out) {
    out += ' ';
    out += quoteWord(a.path);
}
void addWords(const Action::Slide& a, std::string& out) {
    out += ' ';
    out += quoteWord(a.path);
    out += ' ';
    out += numberWord(a.value);
}
void addWords(const Action::SkipAd&, std::string&) {}
void addWords(const Action::ToGarage&, std::string&) {}
// Serves the kinds that have a key member: KeyDown, KeyUp and Tap. The constraint keeps it from
// taking a new kind without one, which then fails to compile until it has its own overload.
template <class K>
requires requires(K k) {
    k.key;
}
void addWords(const K& a, std::string& out) {
    out += ' ';
    out += engine::keyName(a.key);
}
void addWords(const Action::Drive& a, std::string& out) {
    out += ' ';
    out += numberWord(a.throttle);
    out += ' ';
    out += numberWord(a.steer);
}
void addWords(const Action::Step& a, std::string& out) {
    out += ' ';
    out += numberWord(a.seconds);
}

/// The next word as a float within [least, most], read as a float (not through a double), so
/// that the shortest digits of a float read back as that float.
float floatWord(Arguments& a, float least, float most) {
    const std::string& w = a.word();
    float value = 0;
    const auto [ptr, ec] = engine::numberFromChars(w.data(), w.data() + w.size(), value);
    // The isfinite test is needed beside the range: NaN compares false with both bounds and would
    // pass them.
    if (ec != std::errc() || ptr != w.data() + w.size() || !std::isfinite(value) || value < least ||
        value > most) {
        throw UsageError{};
    }
    return value;
}

std::optional<engine::Key> keyWord(Arguments& a, std::string& problem) {
    const std::string name = a.word();
    // Called before the name is looked up, so that "hold X Y" is a usage error whether or not X is
    // a key.
    a.end();
    const auto key = engine::parseKey(name);
    if (!key) {
        problem = "unknown key '" + name + "'";
    }
    return key;
}

// One reader for the three key kinds, which differ just in the type they build; an unknown key
// gives nothing, with the problem set by keyWord.
template <class K> std::optional<Action> keyAction(Arguments& a, std::string& problem) {
    const auto key = keyWord(a, problem);
    return key ? std::optional<Action>(K{*key}) : std::nullopt;
}

/// Reads the words of each kind, in the order of PlayerAction::Kind.
using Reader = std::optional<Action> (*)(Arguments&, std::string&);
// Each reader takes its words in the order addWords writes them and calls end before it returns,
// so leftover words throw and no action is made from half a line.
constexpr Reader kReaders[] = {
    [](Arguments& a, std::string&) -> std::optional<Action> {
        Action::Click click{a.word()};
        a.end();
        return click;
    },
    [](Arguments& a, std::string&) -> std::optional<Action> {
        Action::Slide slide{a.word()};
        // The full float range, so that the bounds refuse no finite value; the slider gets the
        // number as written.
        constexpr float kLargest = std::numeric_limits<float>::max();
        slide.value = floatWord(a, -kLargest, kLargest);
        a.end();
        return slide;
    },
    [](Arguments& a, std::string&) -> std::optional<Action> {
        a.end();
        return Action::SkipAd{};
    },
    keyAction<Action::KeyDown>,
    keyAction<Action::KeyUp>,
    keyAction<Action::Tap>,
    [](Arguments& a, std::string&) -> std::optional<Action> {
        Action::Drive drive;
        drive.throttle = floatWord(a, -1, 1);
        drive.steer = floatWord(a, -1, 1);
        a.end();
        return drive;
    },
    [](Arguments& a, std::string&) -> std::optional<Action> {
        a.end();
        return Action::ToGarage{};
    },
    [](Arguments& a, std::string&) -> std::optional<Action> {
        // Read as a double, unlike the other numbers here, because Step holds a double; a time
        // outside 0.001..0.1 throws.
        const double seconds = a.number(kShortestFrameStep, kLongestFrameStep);
        a.end();
        return Action::Step{seconds};
    },
};
// Compares the lengths alone: two entries in the wrong order would still compile and read one
// action as another.
static_assert(std::size(kReaders) == std::size(kActionNames));

} // namespace

bool apply(GameSession& session, const PlayerAction& action, std::string& problem) {
    // The variant's current alternative picks the carryOut overload at compile time, so a kind
    // without one does not build.
    return std::visit([&](const auto& a) { return carryOut(session, a, problem); }, action.what);
}

void applyOnScreen(GameSession& session, const PlayerAction& action, const LogPrinter& printer) {
    std::string problem;
    if (!apply(session, action, problem)) {
        const std::string text = actionText(action);
        printer.problem("error", "carcrash: " + text + ": " + problem,
                        JsonObject().add("command", text).add("message", problem));
    }
}

std::string actionText(const PlayerAction& action) {
    // The variant's index is the place of its name in the table.
    std::string text(kActionNames[action.what.index()]);
    std::visit([&text](const auto& a) { addWords(a, text); }, action.what);
    return text;
}

std::optional<PlayerAction> readAction(std::string_view name, Arguments& words,
                                       std::string& problem) {
    // The place of the name found is also the place of its reader.
    for (std::size_t i = 0; i < std::size(kActionNames); ++i) {
        if (kActionNames[i] == name) {
            return kReaders[i](words, problem);
        }
    }
    problem.assign(1, '\'').append(name).append("' is no player action");
    return std::nullopt;
}

std::optional<PlayerAction> parseAction(std::string_view text, std::string& problem) {
    const auto words = tokenize(text, problem);
    if (!words) {
        return std::nullopt;
    }
    if (words->empty()) {
        problem = "no player action in an empty line";
        return std::nullopt;
    }
    // Leaves out the action's name. The span points into words, which lives until this function
    // returns, and the empty line was refused above because subspan(1) needs at least one word.
    Arguments args(std::span<const std::string>(*words).subspan(1));
    try {
        return readAction(words->front(), args, problem);
    } catch (const UsageError&) {
        // Turns the readers' exception into the same answer as other bad text, so callers handle
        // one kind of failure.
        problem = "the words do not fit '" + words->front() + "'";
        return std::nullopt;
    }
}

} // namespace app
