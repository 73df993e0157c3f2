/*
 * Writes the text form of a recording and reads it back. `headerText`, `inputText` and `endText`
 * build the lines, and Reader takes them in the same order: the header up to "begin", then the
 * inputs up to "end". Writer and reader share the name tables and `lineKind`, so a change there
 * alters both sides at once. Reader goes through the text once, and the header has to come first
 * because its frontend decides which inputs may follow. A fault found on the way is thrown to
 * `read`, which turns it into a single message with file name and line.
 */
#include "app/replay/Recording.hpp"

#include "app/input/Tokenizer.hpp"
#include "platform/engine/EnumNames.hpp"
#include "platform/engine/Quoted.hpp"
#include "platform/engine/RegularFile.hpp"
#include "platform/engine/StandardLibrary.hpp"
#include "platform/engine/StoredSettings.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

namespace app {

namespace {

constexpr std::string_view kMagic = "carcrash-recording";
constexpr char kHexDigits[] = "0123456789abcdef";

std::string_view onOff(bool value) {
    return value ? "on" : "off";
}

using engine::quoted;

// `headerText` writes these names and `readHeader` parses them, so renaming one makes existing
// recordings unreadable.
constexpr auto kFrontendNames =
    engine::enumNames<Frontend>({{Frontend::Play, "play"}, {Frontend::Window, "window"}}, "play");

/// The kinds of input lines, each written and read by its name.
enum class LineKind { Command, Key, Drive, Step, Check };
constexpr auto kLineNames = engine::enumNames<LineKind>({{LineKind::Command, "command"},
                                                         {LineKind::Key, "key"},
                                                         {LineKind::Drive, "drive"},
                                                         {LineKind::Step, "step"},
                                                         {LineKind::Check, "check"}},
                                                        "command");

/// The kind of line an input is written in: a typed line, and an action that is neither a key,
/// nor the held driving keys, nor a frame, is written as a command.
LineKind lineKind(const RecordedInput& input) {
    if (std::holds_alternative<RecordedInput::Check>(input.given)) {
        return LineKind::Check;
    }
    const auto* action = std::get_if<PlayerAction>(&input.given);
    // Checks are already ruled out here, so an input without an action can only be a typed line.
    if (action == nullptr) {
        return LineKind::Command;
    }
    using A = PlayerAction;
    if (std::holds_alternative<A::KeyDown>(action->what) ||
        std::holds_alternative<A::KeyUp>(action->what)) {
        return LineKind::Key;
    }
    if (std::holds_alternative<A::Drive>(action->what)) {
        return LineKind::Drive;
    }
    return std::holds_alternative<A::Step>(action->what) ? LineKind::Step : LineKind::Command;
}

/// `name`'s place in `names`, or nothing.
template <std::size_t N>
std::optional<std::size_t> indexOf(const std::string_view (&names)[N], std::string_view name) {
    const auto* at = std::find(std::begin(names), std::end(names), name);
    return at != std::end(names) ? std::optional(static_cast<std::size_t>(at - names))
                                 : std::nullopt;
}

/// The names as "'a', 'b' or 'c'".
template <class E, std::size_t N> std::string alternatives(const engine::EnumNames<E, N>& names) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        // The separator goes before each name but the first, and is " or " only before the last:
        // two names give "'play' or 'window'".
        text += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + quoted(names.entries()[i].name);
    }
    return text;
}

/// The first word of `rest` (up to a space), taken off it.
std::string_view word(std::string_view& rest) {
    // Exactly one space is taken off, so further spaces stay in `rest`: "a  b" gives "a" and then
    // an empty word. Without a space the whole text is the word and `rest` becomes empty.
    const auto space = rest.find(' ');
    const std::string_view w = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    return w;
}

/// Reads the lines of one recording, remembering where it is for the messages.
class Reader {
public:
    // Neither the text nor the name is copied, so both must outlive the Reader.
    Reader(std::string_view text, const std::string& name) : text_(text), name_(name) {}

    std::optional<Recording> read(std::string& error) {
        try {
            readHeader();
            readInputs();
            // The recording is moved out, so a Reader can be read only once.
            return std::move(recording_);
        } catch (const Fault& fault) {
            error = name_ + ":" + std::to_string(fault.line) + ": " + fault.what;
            return std::nullopt;
        }
    }

private:
    struct Fault {
        int line;
        std::string what;
    };

    // Stops the parse from any depth; the fault carries the line read last, so `line_` must be
    // right before this is called.
    [[noreturn]] void fail(std::string what) const { throw Fault{line_, std::move(what)}; }

    /// The next line that is not a comment ("# ...") or blank; nothing at the end of the text.
    std::optional<std::string_view> next() {
        while (!text_.empty()) {
            const auto end = text_.find('\n');
            // Counted before the line is judged, so that comments and blank lines count too and a
            // fault names the line it is in.
            ++line_;
            if (end == std::string_view::npos) {
                fail("the file ends inside this line: the recording was cut short");
            }
            const std::string_view line = text_.substr(0, end);
            text_.remove_prefix(end + 1);
            if (!line.empty() && line.front() != '#') {
                return line;
            }
        }
        return std::nullopt;
    }

    std::string_view expectLine(std::string_view missing) {
        const auto line = next();
        if (!line) {
            // Nothing was read, so the count is moved on to the line where the missing one would
            // have stood.
            ++line_;
            fail("the file ends before " + std::string(missing) + ": the recording was cut short");
        }
        return *line;
    }

    // The number must fill the whole text, so "12a", "-1" and an empty text are refused. One too
    // large for 64 bits fails the first check, through `ec`; one that fits but is past `most`
    // fails the second.
    std::uint64_t whole(std::string_view text, std::string_view what, std::uint64_t most) const {
        std::uint64_t value = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        if (!digits || ec != std::errc() || ptr != text.data() + text.size()) {
            fail(std::string(what) + " is a whole number, got " + quoted(text));
        }
        if (value > most) {
            fail(std::string(what) + " " + std::string(text) + " is past " + std::to_string(most));
        }
        return value;
    }

    // Infinity and NaN need their own test: NaN compares false with both bounds and would
    // otherwise pass as within them.
    template <class T>
    T number(std::string_view text, std::string_view what, double least, double most) const {
        T value = 0;
        const auto [ptr, ec] =
            engine::numberFromChars(text.data(), text.data() + text.size(), value);
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() ||
            !std::isfinite(value) || value < least || value > most) {
            fail(std::string(what) + " is a number in " + numberWord(least) + ".." +
                 numberWord(most) + ", got " + quoted(text));
        }
        return value;
    }

    // The length is fixed because `hashText` pads with zeros; 16 hex digits fill exactly 64 bits,
    // so the value cannot overflow.
    std::uint64_t hash(std::string_view text) const {
        std::uint64_t value = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
        if (text.size() != 16 || ec != std::errc() || ptr != text.data() + text.size() ||
            !std::all_of(text.begin(), text.end(),
                         [](char c) { return std::string_view(kHexDigits).find(c) != 16; })) {
            fail("a hash is 16 hex digits (0-9, a-f), got " + quoted(text));
        }
        return value;
    }

    bool onOrOff(std::string_view text, std::string_view key) const {
        if (text != "on" && text != "off") {
            fail(std::string(key) + " is 'on' or 'off', got " + quoted(text));
        }
        return text == "on";
    }

    void readHeader() {
        const std::string_view first = expectLine("the header");
        std::string_view rest = first;
        if (word(rest) != kMagic) {
            fail("this is not a carcrash recording (its first line is not '" + std::string(kMagic) +
                 " " + std::to_string(kRecordingFormat) + "')");
        }
        // All of `rest` is the number, so anything after it on the first line is a fault.
        const auto format = whole(rest, "the format", std::numeric_limits<std::uint64_t>::max());
        if (format != kRecordingFormat) {
            fail("the recording is in format " + std::to_string(format) +
                 "; this program reads format " + std::to_string(kRecordingFormat));
        }
        RecordedFacts& facts = recording_.facts;
        // Maps each key to the line it first stood on, for the message about a repeated key and
        // for the check of required keys at the end.
        std::map<std::string, int, std::less<>> seen;
        std::size_t settingsBytes = 0;
        for (;;) {
            rest = expectLine("'begin'");
            const std::string_view key = word(rest);
            // "begin" followed by more text does not end the header; it falls through to the
            // unknown line fault.
            if (key == "begin" && rest.empty()) {
                break;
            }
            // "file" has one line for each file, and "settings" may be spread over several lines,
            // so these two may repeat.
            if (key != "file" && key != "settings" && seen.contains(key)) {
                fail(quoted(key) + " is given twice in the header (first on line " +
                     std::to_string(seen.find(key)->second) + ")");
            }
            seen.emplace(key, line_);
            if (key == "program") {
                facts.program = std::string(rest);
            } else if (key == "frontend") {
                const auto frontend = kFrontendNames.parse(rest);
                if (!frontend) {
                    fail("the frontend is " + alternatives(kFrontendNames) + ", got " +
                         quoted(rest));
                }
                facts.frontend = *frontend;
            } else if (key == "seed") {
                facts.seed = whole(rest, "the seed", std::numeric_limits<std::uint64_t>::max());
            } else if (key == "platform") {
                const auto platform = engine::parsePlatform(rest);
                if (!platform) {
                    fail("unknown platform " + quoted(rest));
                }
                facts.platform = *platform;
            } else if (key == "fps") {
                // The limit of 1000 is checked before the cast, so the value fits an int. Zero
                // passes `whole` and is refused next.
                facts.fps = static_cast<int>(whole(rest, "fps", 1000));
                if (facts.fps < 1) {
                    fail("fps is 1..1000, got 0");
                }
            } else if (key == "ads-fill") {
                facts.adsFill = onOrOff(rest, key);
            } else if (key == "trace-ads") {
                facts.traceAds = onOrOff(rest, key);
            } else if (key == "content-folder") {
                facts.contentFolder = std::string(rest);
            } else if (key == "file") {
                // Only the hash is split off; the rest of the line is the path, so a path may hold
                // spaces.
                const std::string_view h = word(rest);
                if (rest.empty()) {
                    fail("a file line is 'file HASH PATH'");
                }
                facts.content.push_back({std::string(rest), hash(h)});
            } else if (key == "settings") {
                readSettings(rest, settingsBytes);
            } else {
                fail("unknown header line " + quoted(key));
            }
        }
        // "file" is not in this list, since a content folder may have no files and then writes no
        // such line.
        for (const std::string_view required :
             {"program", "frontend", "seed", "platform", "fps", "ads-fill", "trace-ads",
              "content-folder", "settings"}) {
            if (!seen.contains(required)) {
                fail("the header has no " + quoted(required) + " line");
            }
        }
    }

    // "settings none" (there was no file), "settings empty", or the file's bytes in hex over one
    // or more lines.
    void readSettings(std::string_view rest, std::size_t& bytes) {
        std::optional<std::string>& settings = recording_.facts.settings;
        // True only while no settings bytes have been read. It cannot tell that "none" came
        // before, as that leaves `settings` without a value; `seenSettingsWord_` covers that case.
        const bool first = bytes == 0 && !settings;
        if (rest == "none" || rest == "empty") {
            if (!first || seenSettingsWord_) {
                fail("'settings " + std::string(rest) + "' stands alone");
            }
            seenSettingsWord_ = true;
            if (rest == "empty") {
                // An empty string, not a missing one: the settings file was there but held no
                // bytes.
                settings.emplace();
            }
            return;
        }
        if (seenSettingsWord_) {
            fail("'settings none' and 'settings empty' stand alone");
        }
        if (rest.empty() || rest.size() % 2 != 0) {
            fail("settings bytes are pairs of hex digits");
        }
        // The count runs over all settings lines and is checked before this line's bytes are
        // stored, so many short lines cannot pass the limit together.
        bytes += rest.size() / 2;
        if (bytes > engine::StoredSettings::kFileLimit) {
            fail("the settings are larger than a settings file can be");
        }
        // The first hex line creates the string and later ones append to it, so the order of the
        // lines is the order of the bytes.
        std::string& out = settings ? *settings : settings.emplace();
        for (std::size_t i = 0; i < rest.size(); i += 2) {
            unsigned value = 0;
            const auto [ptr, ec] = std::from_chars(rest.data() + i, rest.data() + i + 2, value, 16);
            // Both digits must be used up: "6g" reads as 6 but stops at the "g" and is refused.
            // "6869" gives the two bytes 0x68 and 0x69.
            if (ec != std::errc() || ptr != rest.data() + i + 2) {
                fail("settings bytes are pairs of hex digits, got '" +
                     std::string(rest.substr(i, 2)) + "'");
            }
            out += static_cast<char>(value);
        }
    }

    void readInputs() {
        for (;;) {
            // Tested before a line is taken, so `line_` still names the last whole line. An end
            // line without its line break also counts as cut, while a cut inside the header is a
            // fault, as `readHeader` needs its "begin".
            if (text_.find('\n') == std::string_view::npos) {
                // Cut short: what follows the last whole line is a line the kill cut.
                recording_.cutAfterLine = line_;
                return;
            }
            std::string_view rest = expectLine("its 'end' line");
            const std::string_view first = word(rest);
            if (first == "end") {
                // Kept now because `next` below moves `line_` on, and the message has to name the
                // end line.
                recording_.endLine = line_;
                recording_.endFrame = whole(word(rest), "the frame", kLongestRecording);
                recording_.endHash = hash(word(rest));
                if (!rest.empty()) {
                    fail("the end line is 'end FRAME HASH'");
                }
                // Comments and blank lines may follow the end line; any other line is a fault.
                if (next()) {
                    fail("the recording goes on after its end line (line " +
                         std::to_string(recording_.endLine) + ")");
                }
                return;
            }
            RecordedInput input;
            input.line = line_;
            input.frame = whole(first, "the frame", kLongestRecording);
            readInput(input, rest);
            recording_.inputs.push_back(std::move(input));
        }
    }

    void readInput(RecordedInput& input, std::string_view rest) {
        using A = PlayerAction;
        const std::string_view name = word(rest);
        const auto kind = kLineNames.parse(name);
        if (!kind) {
            fail("unknown input " + quoted(name) + " (command, key, drive, step, check or end)");
        }
        const bool window = recording_.facts.frontend == Frontend::Window;
        // A session in the console gives typed lines only, so the other kinds, checks included,
        // are refused there.
        if (!window && *kind != LineKind::Command) {
            fail(quoted(name) + " comes only in a recording of the window");
        }
        switch (*kind) {
        case LineKind::Command:
            // The hash is taken off first, which leaves the command's whole text, with its spaces,
            // in `rest`.
            input.hash = hash(word(rest));
            input.given = window ? RecordedInput::Given(windowCommand(rest))
                                 : RecordedInput::Typed{std::string(rest)};
            break;
        case LineKind::Key: {
            const std::string_view upDown = word(rest);
            if (upDown != "down" && upDown != "up") {
                fail("a key goes 'down' or 'up', got " + quoted(upDown));
            }
            const auto key = engine::parseKey(rest);
            if (!key) {
                fail("unknown key " + quoted(rest));
            }
            input.given = upDown == "down" ? A(A::KeyDown{*key}) : A(A::KeyUp{*key});
            break;
        }
        case LineKind::Drive: {
            A::Drive drive;
            drive.throttle = number<float>(word(rest), "the throttle", -1, 1);
            // The steering takes all that is left, so a third number on the line makes it fail: "1
            // 0 5" leaves "0 5", which is no number.
            drive.steer = number<float>(rest, "the steering", -1, 1);
            input.given = A(drive);
            break;
        }
        case LineKind::Step:
            input.given = A(A::Step{
                number<double>(rest, "a frame's step", kShortestFrameStep, kLongestFrameStep)});
            break;
        case LineKind::Check:
            input.given = RecordedInput::Check{};
            input.hash = hash(rest);
            break;
        }
    }

    /// The window writes clicks, drags, the ad's close button and key taps as commands.
    PlayerAction windowCommand(std::string_view text) const {
        std::string_view rest = text;
        const std::string_view name = word(rest);
        std::string problem;
        const auto action = parseAction(text, problem);
        // A text that parses must also be of a kind written as a command, so a frame or a held key
        // cannot come in this way. One that does not parse is refused here only if its name is
        // unknown; a known name with bad arguments gets the parser's own message below.
        if (action ? lineKind({.given = *action}) != LineKind::Command
                   : !indexOf(kActionNames, name)) {
            fail("the window makes no " + quoted(name) +
                 " command (only click, slide, skip-ad, press and to-garage)");
        }
        if (!action) {
            fail(quoted(text) + ": " + problem);
        }
        return *action;
    }

    // What is still to be read; `next` alone shortens it, a whole line at a time.
    std::string_view text_;
    const std::string& name_;
    // The number of the line taken last, counted from 1; it is 0 before the first.
    int line_ = 0;
    bool seenSettingsWord_ = false;
    Recording recording_;
};

} // namespace

std::optional<Recording> parseRecording(std::string_view text, const std::string& name,
                                        std::string& error) {
    return Reader(text, name).read(error);
}

std::optional<Recording> readRecording(const std::filesystem::path& file, std::string& error) {
    const auto read = engine::readRegularFile(file, kRecordingLimit);
    // The read is limited to `kRecordingLimit`, and a file that fails it is reported without a
    // line number, as nothing was parsed yet.
    if (!read) {
        error = file.string() + ": cannot read the recording: " + read.reason;
        return std::nullopt;
    }
    return parseRecording(read.bytes, file.string(), error);
}

std::string hashText(std::uint64_t hash) {
    std::string text(16, '0');
    // Fills the digits from the right, four bits at a time, over zeros: 0xff becomes fourteen
    // zeros and "ff". The fixed width is what the reader expects.
    for (int i = 15; i >= 0; --i, hash >>= 4) {
        text[static_cast<std::size_t>(i)] = kHexDigits[hash & 0xf];
    }
    return text;
}

std::string headerText(const RecordedFacts& facts) {
    std::string text = std::string(kMagic) + " " + std::to_string(kRecordingFormat) + "\n";
    text += "program " + facts.program + "\n";
    text += "frontend " + std::string(kFrontendNames.name(facts.frontend)) + "\n";
    text += "seed " + std::to_string(facts.seed) + "\n";
    text += "platform " + std::string(engine::platformName(facts.platform)) + "\n";
    text += "fps " + std::to_string(facts.fps) + "\n";
    text += "ads-fill " + std::string(onOff(facts.adsFill)) + "\n";
    text += "trace-ads " + std::string(onOff(facts.traceAds)) + "\n";
    text += "content-folder " + facts.contentFolder + "\n";
    for (const ContentFile& file : facts.content) {
        text += "file " + hashText(file.hash) + " " + file.path + "\n";
    }
    // Keeps a missing file apart from an empty one. In both cases the loop below has no bytes to
    // write, so the word stands alone as the reader demands.
    if (!facts.settings) {
        text += "settings none\n";
    } else if (facts.settings->empty()) {
        text += "settings empty\n";
    }
    constexpr std::size_t kBytesPerLine = 48;
    const std::string_view settings = facts.settings ? *facts.settings : std::string_view();
    // Each line holds up to 48 bytes as 96 digits: 100 bytes give lines of 48, 48 and 4.
    for (std::size_t at = 0; at < settings.size(); at += kBytesPerLine) {
        text += "settings ";
        for (const char c : settings.substr(at, kBytesPerLine)) {
            // Without the cast a byte above 0x7f could be negative and index outside the digits.
            // 0xe9 gives "e" and then "9".
            text += kHexDigits[static_cast<unsigned char>(c) >> 4];
            text += kHexDigits[static_cast<unsigned char>(c) & 0xf];
        }
        text += '\n';
    }
    // Must stay last: the reader takes every line before it as a header line and every line after
    // it as an input.
    return text + "begin\n";
}

// Check and Command are the two kinds whose lines `inputText` writes with a hash, so this must
// change along with it; a caller that skips the hash for them would record 0.
bool carriesHash(const RecordedInput& input) {
    const LineKind kind = lineKind(input);
    return kind == LineKind::Command || kind == LineKind::Check;
}

std::string inputText(const RecordedInput& input) {
    const LineKind kind = lineKind(input);
    std::string text = std::to_string(input.frame) + " " + std::string(kLineNames.name(kind)) + " ";
    const auto* action = std::get_if<PlayerAction>(&input.given);
    switch (kind) {
    case LineKind::Command:
        // A command that is no action must be a typed line, as checks have a kind of their own, so
        // the `get` cannot throw.
        text += hashText(input.hash) + " " +
                (action != nullptr ? actionText(*action)
                                   : std::get<RecordedInput::Typed>(input.given).text);
        break;
    case LineKind::Key:
        if (const auto* down = std::get_if<PlayerAction::KeyDown>(&action->what)) {
            text += "down " + engine::keyName(down->key);
        } else {
            text += "up " + engine::keyName(std::get<PlayerAction::KeyUp>(action->what).key);
        }
        break;
    case LineKind::Drive:
    case LineKind::Step:
        // "drive THROTTLE STEER" and "step SECONDS" are the actions' own text forms.
        text += actionText(*action).substr(kLineNames.name(kind).size() + 1);
        break;
    case LineKind::Check:
        text += hashText(input.hash);
        break;
    }
    return text + "\n";
}

// The line break matters here: without it the reader takes the recording as cut short before this
// line.
std::string endText(std::uint64_t frame, std::uint64_t hash) {
    return "end " + std::to_string(frame) + " " + hashText(hash) + "\n";
}

} // namespace app
