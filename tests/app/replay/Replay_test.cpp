/*
 * Checks that a recorded game session plays again with the same output, and that the text of a
 * recording is read strictly. The fixture describes the options, opens the recorder, starts a
 * session and records each input just before applying it; finishing the recorder puts the file in
 * place. A replay then prepares fresh options from that file, starts a second session with them
 * and feeds it the inputs, so comparing the streams of the two sides compares the two runs. The
 * tests of the format start no session: they build one sample recording as a string, alter it by
 * text replacement and parse it.
 */
#include "app/console/CommandInterpreter.hpp"
#include "app/replay/ContentFingerprint.hpp"
#include "app/replay/Recorder.hpp"
#include "app/replay/Replay.hpp"
#include "platform/engine/TempFolder.hpp"
#include "support/BundledContent.hpp"

#include <algorithm>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

using testing_support::bundledContent;

std::string readFile(const fs::path& file) {
    // Binary mode keeps line ends as they are, which byte for byte comparisons need. A file that
    // cannot be opened reads as an empty string, so a caller that needs it to exist has to check
    // for that.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& file, const std::string& text) {
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before the next line of a test reads it. What the file held before is dropped.
    std::ofstream(file, std::ios::binary) << text;
}

/// One side of a replay test: a game session printing into strings.
struct Side {
    // The order of the members matters: the printer writes to the two streams and the interpreter
    // works on the session. Members are destroyed last to first, so each goes before what it uses.
    std::ostringstream out, err;
    app::LogPrinter printer{out, err, app::LogFormat::Text};
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::CommandInterpreter> interpreter;

    // Until this has run, session and interpreter are null. A failed ASSERT leaves only this
    // function, not the test that called it, and the interpreter then stays null.
    void start(const app::SessionOptions& options) {
        std::vector<scenedata::Diagnostic> errors;
        session = app::GameSession::start(options, errors);
        ASSERT_TRUE(session) << errors.front().text();
        interpreter = std::make_unique<app::CommandInterpreter>(*session, printer);
    }
};

/// A recorded session on the bundled content, with its settings file in a folder of its own.
class ReplayTest : public testing::Test {
protected:
    // Declared before the recording's path, which is built from it; members are initialised in
    // this order.
    engine::TempFolder folder{"carcrash-replay"};
    fs::path recording = folder.path() / "session.rec";
    app::SessionOptions options;
    Side played;

    ReplayTest() {
        options.contentDir = bundledContent();
        options.settingsFile = folder.path() / "settings.txt";
        // A fixed seed makes the recorded run repeatable. The replay helper does not pass it on,
        // so a replay has to get it from the recording.
        options.seed = 7;
    }

    // Describes the options before the session starts, so the settings recorded are those the
    // session finds, not those it saves later. The caller owns the recorder and has to call finish
    // on it; without that, the recording keeps its partial name.
    std::unique_ptr<app::Recorder> startRecording(app::Frontend frontend) {
        std::string error;
        const auto facts = app::Recorder::describe(options, frontend, "test", false, error);
        EXPECT_TRUE(facts) << error;
        std::filesystem::path kept;
        auto recorder = app::Recorder::open(recording, *facts, error, kept);
        EXPECT_TRUE(recorder) << error;
        played.start(options);
        return recorder;
    }

    /// Plays `lines` as `carcrash play` does, recording them.
    void playAndRecord(std::initializer_list<const char*> lines) {
        auto recorder = startRecording(app::Frontend::Play);
        for (const char* line : lines) {
            // Recorded before it is played, so the engine is still at the frame and scene the
            // command was given in. That is the state a replay has to reach before it gives the
            // same command.
            recorder->typed(played.session->engine(), line);
            if (app::playLine(*played.interpreter, line).status ==
                app::CommandResult::Status::Quit) {
                // Lines after a quit are neither recorded nor played.
                break;
            }
        }
        std::string error;
        ASSERT_TRUE(recorder->finish(played.session->engine(), error)) << error;
    }

    /// Replays the recording into `replayed`; its exit status, or -1 when it was refused.
    int replay(Side& replayed, bool force = false, const std::string& program = "test") {
        // Only the content folder is set here. The seed and the other options have to come from
        // the recording: prepare gets these options before the session is started with them. The
        // recorded options' settings file is left out on purpose, so that a test can see it stay
        // as it was.
        app::SessionOptions again;
        again.contentDir = options.contentDir;
        auto replay = app::Replay::prepare(recording, program, force, again, replayed.printer);
        if (!replay) {
            // No status of a replay that ran: the tests expect 0 for one that kept to the
            // recording and 1 for one that went another way.
            return -1;
        }
        replayed.start(again);
        return replay->run(*replayed.session, *replayed.interpreter);
    }

    /// The recording with the first line that starts or ends with `part` replaced by `line`.
    void editLine(const std::string& part, const std::string& line) {
        std::istringstream in(readFile(recording));
        std::string text, l;
        bool done = false;
        while (std::getline(in, l)) {
            if (!done && (l.starts_with(part) || l.ends_with(part))) {
                l = line;
                done = true;
            }
            text += l + "\n";
        }
        // Without this check a part that matches nothing would leave the recording whole, and the
        // test would replay the wrong thing.
        ASSERT_TRUE(done) << "no line starts or ends with " << part;
        writeFile(recording, text);
    }
};

// The session's log comes out of the replay byte for byte, from a settings file the session
// found (the paint of an earlier game), and the user's settings file is not touched.
TEST_F(ReplayTest, PlaysASessionAgainByteForByte) {
    {
        Side earlier;
        earlier.start(options);
        ASSERT_EQ(earlier.interpreter->execute("click Canvas/ColourButton").status,
                  app::CommandResult::Status::Ok);
        ASSERT_EQ(earlier.interpreter->execute("click Canvas/ColourPanel/Blue").status,
                  app::CommandResult::Status::Ok);
    }
    // The block above has ended the earlier game, so the file is read with no session open on it.
    // It has to hold something, or the recorded session would start without settings and the
    // replay would not show that they travel in the recording.
    const std::string settingsBefore = readFile(options.settingsFile);
    ASSERT_FALSE(settingsBefore.empty());
    // The click on Nowhere fails on purpose, to have an error line in the output that is compared.
    // The last state comes after the quit and is not reached.
    playAndRecord({"state", "click Canvas/ColourButton", "click Canvas/ColourPanel/Red",
                   "click Canvas/Play", "wait-scene Sehir", "drive 1 0", "wait 4", "click Nowhere",
                   "state", "quit", "state"});
    // Taken before the replay, to compare with the file once the replay is over.
    const std::string settingsAfterSession = readFile(options.settingsFile);
    ASSERT_NE(settingsAfterSession, settingsBefore) << "the session saves the red paint";

    Side replayed;
    EXPECT_EQ(replay(replayed), 0) << replayed.err.str();
    EXPECT_EQ(replayed.out.str(), played.out.str());
    EXPECT_EQ(replayed.err.str(), "");
    EXPECT_THAT(played.out.str(), HasSubstr("error: no object 'Nowhere'"));
    EXPECT_EQ(readFile(options.settingsFile), settingsAfterSession);
}

// A recording is written beside its file and renamed when whole, so an older one stays until
// then; a kill leaves the partial one, which replays up to its last line with one warning, and
// the next recording to the same file keeps it under a name of its own.
TEST_F(ReplayTest, APartialRecordingSurvivesAKillAndReplaysWhatItHas) {
    // Stands for a recording from an earlier run, to show that it is left alone while the new one
    // is being written.
    writeFile(recording, "the old recording");
    const fs::path partial = recording.string() + ".partial";
    {
        auto recorder = startRecording(app::Frontend::Play);
        for (const char* line : {"click Canvas/Play", "wait 1"}) {
            recorder->typed(played.session->engine(), line);
            app::playLine(*played.interpreter, line);
        }
        EXPECT_EQ(readFile(recording), "the old recording");
        // The click is already in the file although finish was not called: lines reach the disk
        // while the session is played, which is what leaves something to replay after a kill.
        EXPECT_THAT(readFile(partial), HasSubstr(" click Canvas/Play\n"));
    } // as a kill leaves it: no end line, not renamed
    ASSERT_TRUE(fs::exists(partial));
    // The replay helper reads the recording's own name, so the partial file is put there; the
    // partial itself stays for the second half of the test.
    fs::copy_file(partial, recording, fs::copy_options::overwrite_existing);

    Side replayed;
    EXPECT_EQ(replay(replayed), 0) << replayed.err.str();
    EXPECT_EQ(replayed.out.str(), played.out.str());
    const std::string warnings = replayed.err.str();
    EXPECT_THAT(warnings, HasSubstr(": the recording was cut short here"));
    // Each warning ends its line, so one newline means one warning.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;

    std::string error;
    const auto facts = app::Recorder::describe(options, app::Frontend::Play, "test", false, error);
    fs::path kept;
    // Opening the same recording again meets the partial file that is still there, and reports in
    // kept the name it was moved to.
    auto next = app::Recorder::open(recording, *facts, error, kept);
    ASSERT_TRUE(next) << error;
    EXPECT_EQ(kept, fs::path(partial.string() + "-1"));
    EXPECT_THAT(readFile(kept), HasSubstr(" click Canvas/Play\n"));
    // Finishing with no input at all still gives a whole recording: the partial name is gone, and
    // the file under the real name has an end line.
    ASSERT_TRUE(next->finish(played.session->engine(), error)) << error;
    EXPECT_FALSE(fs::exists(partial));
    EXPECT_THAT(readFile(recording), HasSubstr("\nend "));
}

// A window session replays headless: its keys, held driving keys, frames of uneven real steps
// and the commands of its clicks come back at their frames.
TEST_F(ReplayTest, PlaysAWindowSessionHeadless) {
    auto recorder = startRecording(app::Frontend::Window);
    app::GameSession& session = *played.session;
    // As the window does it: each action recorded, then applied.
    const auto act = [&](const app::PlayerAction& action) {
        // Recording comes first so that the line holds the frame and scene the action was given
        // in, before the action changes them.
        recorder->action(session.engine(), action);
        app::applyOnScreen(session, action, played.interpreter->printer());
    };
    // One frame of the window: the held throttle, then the step that moves time on. The throttle
    // is applied without the printer because in the menu there is no car to drive, and that
    // refusal should not show up in the output on every frame.
    const auto frame = [&](double seconds, float throttle) {
        recorder->action(session.engine(), app::PlayerAction::Drive{throttle, 0});
        std::string noCar;
        app::apply(session, app::PlayerAction::Drive{throttle, 0}, noCar);
        act(app::PlayerAction::Step{seconds});
    };
    act(app::PlayerAction::KeyDown{engine::Key::A});
    frame(0.016, 0);
    act(app::PlayerAction::Click{"Canvas/Play"});
    // Every third frame takes 0.033 s and the others 0.0167 s, so 134 long and 266 short ones make
    // about 8.9 s. A replay with even steps would get to other states. The throttle is held from i
    // = 121 on, which leaves 121 frames after the click on Play without it.
    for (int i = 0; i < 400; ++i) {
        frame(i % 3 == 0 ? 0.033 : 0.0167, i > 120 ? 1.0f : 0.0f);
    }
    act(app::PlayerAction::Click{"Canvas/NoSuchButton"});
    frame(0.02, 1);
    std::string error;
    ASSERT_TRUE(recorder->finish(session.engine(), error)) << error;
    ASSERT_THAT(played.out.str(), HasSubstr("isAI"));

    Side replayed;
    EXPECT_EQ(replay(replayed), 0) << replayed.err.str();
    EXPECT_EQ(replayed.out.str(), played.out.str());
    EXPECT_EQ(replayed.err.str(), played.err.str());
    EXPECT_THAT(replayed.err.str(), HasSubstr("carcrash: click \"Canvas/NoSuchButton\": "));

    // The scene is checked every so many frames: a replay that goes another way between two
    // clicks is told at the next check.
    const std::string text = readFile(recording);
    auto at = text.find(" check ");
    at = text.find(" check ", at + 1);
    ASSERT_NE(at, std::string::npos);
    const auto lineStart = text.rfind('\n', at) + 1;
    const std::string checked = text.substr(lineStart, at - lineStart);
    const auto line =
        std::count(text.begin(), text.begin() + static_cast<long>(lineStart), '\n') + 1;
    // Keeps the frame and changes only the hash, so the replay arrives at the right frame and has
    // to fault the scene there.
    editLine(checked + " check ", checked + " check 0000000000000001");
    Side diverged;
    EXPECT_EQ(replay(diverged), 1);
    EXPECT_THAT(diverged.err.str(), HasSubstr("session.rec:" + std::to_string(line) +
                                              ": the replay went another way: at frame " + checked +
                                              " the scene is not the recorded one"));
}

// A replay that does not reach the recorded frame or scene says at which line of the
// recording, and stops with a failing status; forced, it tells once and plays on.
TEST_F(ReplayTest, SaysWhereItWentAnotherWay) {
    playAndRecord({"click Canvas/Play", "wait-scene Sehir", "drive 1 0", "wait 1", "state"});
    const std::string good = readFile(recording);
    // Steps back from the command to the start of its line; the digits up to the first space are
    // its frame. A line "12 command ..." gives 12 for frame and 13 for next.
    const auto waitLine = good.rfind('\n', good.find(" wait-scene Sehir")) + 1;
    const std::string frame = good.substr(waitLine, good.find(' ', waitLine) - waitLine);
    const std::string next = std::to_string(std::stoull(frame) + 1);
    struct Case {
        const char* name;
        std::string part, line;
        std::string told;
    };
    // In the first case both frame and hash are wrong and the frame is the one told, so the frame
    // is judged before the scene. In the last case the wait is turned into a comment line: nothing
    // is wrong until the next command, recorded after the wait, finds the replay still at the
    // frame where the wait was given.
    const std::vector<Case> cases = {
        {"another frame", "wait-scene Sehir", next + " command 0000000000000000 wait-scene Sehir",
         "the recording is at frame " + next + ", the replay at frame " + frame},
        {"another scene", "wait-scene Sehir", frame + " command 0123456789abcdef wait-scene Sehir",
         "at frame " + frame + " the scene is not the recorded one"},
        {"another end", "end ", "end 3 0000000000000000",
         "the recording is at frame 3, the replay"},
        {"a command left out", "wait-scene Sehir", "# left out", ", the replay at frame " + frame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the untouched recording, since editLine writes its change into the
        // file.
        writeFile(recording, good);
        editLine(c.part, c.line);
        Side replayed;
        EXPECT_EQ(replay(replayed), 1);
        EXPECT_THAT(replayed.err.str(), HasSubstr("session.rec:"));
        EXPECT_THAT(replayed.err.str(), HasSubstr(": the replay went another way: "));
        EXPECT_THAT(replayed.err.str(), HasSubstr(c.told));
        EXPECT_THAT(replayed.err.str(), HasSubstr("it stops here"));
        Side forced;
        // Playing on to the end does not make it a success: the status is still 1.
        EXPECT_EQ(replay(forced, true), 1);
        const std::string told = forced.err.str();
        EXPECT_THAT(told, HasSubstr("it goes on"));
        // The first and the last place the words are found are the same, so they are there once.
        EXPECT_EQ(told.find("another way"), told.rfind("another way")) << "told once: " << told;
    }
}

// A recording made on other content, or by another version of the program, is refused with
// what differs; --force replays it after a warning.
TEST_F(ReplayTest, RefusesOtherContentUnlessForced) {
    playAndRecord({"click Canvas/Play", "wait 1"});
    // The edit goes into a copy, so the bundled content that other tests use stays as it is. The
    // added line is a YAML comment: it changes the file's bytes but not the scene, which is why
    // the forced replay below still ends with 0.
    const fs::path copy = folder.path() / "content";
    fs::copy(options.contentDir, copy, fs::copy_options::recursive);
    std::ofstream(copy / "scenes" / "menu.yaml", std::ios::app) << "# edited\n";
    options.contentDir = copy;
    Side refused;
    EXPECT_EQ(replay(refused), -1);
    EXPECT_THAT(refused.err.str(), HasSubstr("session.rec: its content (in "));
    EXPECT_THAT(refused.err.str(), HasSubstr("scenes/menu.yaml changed; 'replay --force'"));
    Side forced;
    EXPECT_EQ(replay(forced, true), 0) << forced.err.str();
    EXPECT_THAT(forced.err.str(), HasSubstr("warning: "));
    EXPECT_THAT(forced.err.str(), HasSubstr("replaying it anyway (--force)"));

    // Back on the content the recording was made with, so that the program's version is the one
    // thing that differs.
    options.contentDir = bundledContent();
    Side otherVersion;
    EXPECT_EQ(replay(otherVersion, false, "9.9"), -1);
    EXPECT_THAT(otherVersion.err.str(), HasSubstr("it was recorded by carcrash test, this is 9.9"));
}

TEST(ContentFingerprint, NamesWhatDiffers) {
    using Files = std::vector<app::ContentFile>;
    const Files recorded = {{"a.yaml", 1}, {"b.yaml", 2}, {"c.yaml", 3}};
    struct Case {
        Files now;
        const char* told;
    };
    // Two equal lists give an empty text. The last case has five differences, a and b changed, c
    // missing, d and e new: the first three are named, in the order of the paths, and the other
    // two are only counted.
    const std::vector<Case> cases = {
        {recorded, ""},
        {{{"a.yaml", 1}, {"b.yaml", 9}, {"c.yaml", 3}}, "b.yaml changed"},
        {{{"a.yaml", 1}, {"c.yaml", 3}}, "b.yaml is missing"},
        {{{"a.yaml", 1}, {"b.yaml", 2}, {"c.yaml", 3}, {"d.yaml", 4}}, "d.yaml is new"},
        {{{"a.yaml", 5}, {"b.yaml", 6}, {"d.yaml", 4}, {"e.yaml", 4}},
         "a.yaml changed, b.yaml changed, c.yaml is missing and 2 more"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::contentDifference(recorded, c.now), c.told);
    }
}

// The scenario scripts and the Markdown pages are not the game's content: editing them keeps
// a recording replayable.
TEST(ContentFingerprint, LeavesOutScriptsAndPages) {
    const auto files = app::fingerprintContent(bundledContent());
    // Paths are compared as the fingerprint holds them: relative to the content folder, with
    // forward slashes.
    const auto has = [&files](std::string_view path) {
        return std::any_of(files.begin(), files.end(),
                           [&](const app::ContentFile& f) { return f.path == path; });
    };
    EXPECT_TRUE(has("build.yaml"));
    EXPECT_TRUE(has("scenes/menu.yaml"));
    EXPECT_TRUE(has("audio/Patlama.ogg"));
    EXPECT_FALSE(has("README.md"));
    EXPECT_FALSE(has("scenarios/crash.scn"));
}

// Facts picked to strain the header's text: the largest 64-bit seed, a folder and a file name with
// a space in them, and settings that hold every byte value from 0 to 255, newline and NUL among
// them. The first settings byte is 0, so the settings are written from "settings 00" on, which the
// tests of bad files look for.
app::RecordedFacts sampleFacts() {
    app::RecordedFacts facts;
    facts.program = "1.2.3";
    facts.frontend = app::Frontend::Window;
    facts.seed = 18446744073709551615ull;
    facts.platform = engine::RuntimePlatform::IPhonePlayer;
    facts.fps = 30;
    facts.adsFill = false;
    facts.traceAds = true;
    facts.contentFolder = "/some where/content";
    facts.content = {{"build.yaml", 0x0123456789abcdefull}, {"scenes/a b.yaml", 42}};
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    facts.settings = bytes;
    return facts;
}

// Leaves the input's line number alone; parsing is what fills that in. The hash matters for checks
// and commands, so the other inputs keep 0.
app::RecordedInput input(std::uint64_t frame, app::RecordedInput::Given given,
                         std::uint64_t hash = 0) {
    app::RecordedInput in;
    in.frame = frame;
    in.given = std::move(given);
    in.hash = hash;
    return in;
}

using Action = app::PlayerAction;

// Two inputs at frame 2, the step that leads to frame 3, then a check and a click there. The
// click's hash 77 is written as 000000000000004d, the text other tests search for, so a change
// here has to be made there too.
std::string sampleRecording() {
    return app::headerText(sampleFacts()) +
           app::inputText(input(2, Action(Action::KeyDown{engine::Key::Up}))) +
           app::inputText(input(2, Action(Action::Drive{-1, 0.5f}))) +
           app::inputText(input(2, Action(Action::Step{1.0 / 60}))) +
           app::inputText(input(3, app::RecordedInput::Check{}, 0xfedcba9876543210ull)) +
           app::inputText(input(3, Action(Action::Click{"Canvas/Play"}), 77)) + app::endText(3, 99);
}

TEST(Recording, ReadsBackWhatItWrites) {
    std::string error;
    const auto r = app::parseRecording(sampleRecording(), "rec", error);
    ASSERT_TRUE(r) << error;
    const app::RecordedFacts want = sampleFacts();
    EXPECT_EQ(r->facts.program, want.program);
    EXPECT_EQ(r->facts.frontend, want.frontend);
    EXPECT_EQ(r->facts.seed, want.seed);
    EXPECT_EQ(r->facts.platform, want.platform);
    EXPECT_EQ(r->facts.fps, want.fps);
    EXPECT_EQ(r->facts.adsFill, want.adsFill);
    EXPECT_EQ(r->facts.traceAds, want.traceAds);
    EXPECT_EQ(r->facts.contentFolder, want.contentFolder);
    EXPECT_EQ(r->facts.content, want.content);
    EXPECT_EQ(r->facts.settings, want.settings);
    ASSERT_EQ(r->inputs.size(), 5u);
    // std::get throws when the input is not an action, so a check in the wrong place fails the
    // test as well.
    const auto action = [&r](std::size_t i) { return std::get<Action>(r->inputs[i].given); };
    EXPECT_EQ(action(0), Action(Action::KeyDown{engine::Key::Up}));
    EXPECT_EQ(action(1), Action(Action::Drive{-1, 0.5f}));
    EXPECT_EQ(action(2), Action(Action::Step{1.0 / 60})) << "the step is kept to the last bit";
    EXPECT_TRUE(std::holds_alternative<app::RecordedInput::Check>(r->inputs[3].given));
    EXPECT_EQ(r->inputs[3].hash, 0xfedcba9876543210ull);
    EXPECT_EQ(action(4), Action(Action::Click{"Canvas/Play"}));
    EXPECT_EQ(r->inputs[4].hash, 77u);
    // The click is the last input, so its line is the one right before the end line.
    EXPECT_EQ(r->inputs[4].line, r->endLine - 1);
    EXPECT_EQ(r->endFrame, 3u);
    EXPECT_EQ(r->endHash, 99u);

    // The two words keep apart a session that had no settings file, read as nullopt, and one whose
    // file had no bytes in it, read as an empty string.
    for (const std::string settings : {"none", "empty"}) {
        std::string text = sampleRecording();
        // Cuts from the first settings line up to begin, so it makes no difference how many lines
        // the bytes take.
        const auto from = text.find("settings ");
        const auto to = text.find("begin\n");
        text.replace(from, to - from, "settings " + settings + "\n");
        const auto read = app::parseRecording(text, "rec", error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->facts.settings,
                  settings == "none" ? std::nullopt : std::optional<std::string>(""));
    }
}

// A window recording of an earlier version wrote clicks with or without quotes and a slider's
// value with four decimals: it reads as the same actions.
TEST(Recording, ReadsTheWindowsCommandsAsPlayerActions) {
    std::string text = sampleRecording();
    const std::string click = "command 000000000000004d click \"Canvas/Play\"";
    ASSERT_NE(text.find(click), std::string::npos);
    // The replaced text starts after the line's frame number, so the first new line keeps the "3 "
    // that is already there and the other two bring their own. One input becomes three: 5 - 1 + 3
    // = 7.
    text.replace(text.find(click), click.size(),
                 "command 000000000000004d slide \"Canvas/Volume\" 0.2500\n"
                 "3 command 000000000000004d click Canvas/Play\n"
                 "3 command 000000000000004d skip-ad");
    std::string error;
    const auto r = app::parseRecording(text, "rec", error);
    ASSERT_TRUE(r) << error;
    ASSERT_EQ(r->inputs.size(), 7u);
    EXPECT_EQ(std::get<Action>(r->inputs[4].given), Action(Action::Slide{"Canvas/Volume", 0.25f}));
    EXPECT_EQ(std::get<Action>(r->inputs[5].given), Action(Action::Click{"Canvas/Play"}));
    EXPECT_EQ(std::get<Action>(r->inputs[6].given), Action(Action::SkipAd{}));
}

// A recording is hostile input: every fault is named with the file and line, never a crash.
// A recording whose header is whole and whose text a kill cut (before its end line, or inside
// a line) is read up to its last whole line, which it says.
TEST(Recording, ACutShortRecordingIsReadUpToItsLastWholeLine) {
    const std::string good = sampleRecording();
    std::string error;
    const auto whole = app::parseRecording(good, "rec", error);
    ASSERT_TRUE(whole) << error;
    EXPECT_EQ(whole->cutAfterLine, std::nullopt);
    const std::string noEnd = good.substr(0, good.rfind("end "));
    // Three ways to lose the end: the line is missing, it breaks off after "end 12", or the file
    // lacks its last three characters, which are the final newline and the last two digits of the
    // hash. In each of them the last input is still whole.
    for (const std::string& text : {noEnd, noEnd + "end 12", good.substr(0, good.size() - 3)}) {
        const auto cut = app::parseRecording(text, "rec", error);
        ASSERT_TRUE(cut) << error;
        EXPECT_EQ(cut->cutAfterLine, whole->endLine - 1);
        EXPECT_EQ(cut->inputs.size(), whole->inputs.size());
    }
    // The search starts before the final newline of noEnd, so it finds the one that ends the line
    // above; what is kept stops there and the click is gone. The "1" then added is the start of a
    // line without its newline, which is dropped, leaving 4 of the 5 inputs.
    const std::string lastInput = noEnd.substr(0, noEnd.rfind('\n', noEnd.size() - 2) + 1);
    const auto cut = app::parseRecording(lastInput + "1", "rec", error);
    ASSERT_TRUE(cut) << error;
    EXPECT_EQ(cut->inputs.size(), whole->inputs.size() - 1);
}

TEST(Recording, NamesTheLineAndTheFaultOfABadFile) {
    const std::string good = sampleRecording();
    // Works on a copy and changes the first place found. The check catches a case whose text the
    // sample no longer has.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const auto lineOf = [&good](const std::string& start) {
        const auto at = good.find("\n" + start);
        return std::to_string(std::count(good.begin(), good.begin() + at + 1, '\n') + 1);
    };
    const std::string endLine = lineOf("end ");
    const std::string stepLine = lineOf("2 step");
    struct Case {
        const char* name;
        std::string text;
        std::string told;
    };
    // Each case changes one thing in the sample. The bad seed is 2^64, one more than the largest
    // that fits. A file that ends inside the header is refused, while one cut among its inputs can
    // still be read. A step of nan needs its own case because comparisons with nan are false, so a
    // test for too small or too large would not catch it.
    const std::vector<Case> cases = {
        {"empty", "", "rec:1: the file ends before the header"},
        {"not a recording", "hello\n", "rec:1: this is not a carcrash recording"},
        {"another format", replaced("carcrash-recording 1", "carcrash-recording 2"),
         "rec:1: the recording is in format 2; this program reads format 1"},
        {"no begin", good.substr(0, good.find("begin")), "the file ends before 'begin'"},
        {"a fact missing", replaced("seed 18446744073709551615\n", ""),
         "the header has no 'seed' line"},
        {"a fact twice", replaced("fps 30\n", "fps 30\nfps 60\n"),
         "'fps' is given twice in the header (first on line"},
        {"a seed past 64 bits", replaced("seed 18446744073709551615", "seed 18446744073709551616"),
         "the seed is a whole number"},
        {"fps out of range", replaced("fps 30", "fps 5000"), "fps 5000 is past 1000"},
        {"an unknown fact", replaced("fps 30", "speed 30"), "unknown header line 'speed'"},
        {"an unknown platform", replaced("platform ios", "platform amiga"),
         "unknown platform 'amiga'"},
        {"odd settings bytes", replaced("settings 00", "settings 0"), "pairs of hex digits"},
        {"settings that are not hex", replaced("settings 00", "settings zz"),
         "pairs of hex digits, got 'zz'"},
        {"an absurd frame", replaced("2 step", "99999999999999 step"),
         "rec:" + stepLine + ": the frame 99999999999999 is past 10000000000"},
        {"a negative frame", replaced("2 step", "-2 step"), "the frame is a whole number"},
        {"a step of nothing", replaced("step 0.016666666666666666", "step 0"),
         "rec:" + stepLine + ": a frame's step is a number in 0.001..0.1, got '0'"},
        {"a step that is not a number", replaced("step 0.016666666666666666", "step nan"),
         "a frame's step is a number in"},
        {"a throttle past full", replaced("drive -1 0.5", "drive -2 0.5"),
         "the throttle is a number in -1..1, got '-2'"},
        {"an unknown key", replaced("key down up", "key down hyper"), "unknown key 'hyper'"},
        {"a key neither down nor up", replaced("key down up", "key sideways up"),
         "a key goes 'down' or 'up'"},
        {"a short hash", replaced("command 000000000000004d", "command 4d"), "16 hex digits"},
        {"a hash with a sign", replaced("command 000000000000004d", "command -00000000000004d"),
         "16 hex digits"},
        {"an unknown input", replaced("2 step", "2 jump"), "unknown input 'jump'"},
        {"a typed command in a window recording", replaced("click \"Canvas/Play\"", "restart"),
         "the window makes no 'restart' command (only click, slide, skip-ad, press and to-garage)"},
        {"a click without its path", replaced("click \"Canvas/Play\"", "click"),
         "'click': the words do not fit 'click'"},
        {"window input in a play recording", replaced("frontend window", "frontend play"),
         "'key' comes only in a recording of the window"},
        {"lines after the end", good + "4 command 0000000000000000 state\n",
         "the recording goes on after its end line (line " + endLine + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(app::parseRecording(c.text, "rec", error));
        EXPECT_THAT(error, HasSubstr(c.told));
        // The name given to parseRecording opens each message, so the user sees which file is
        // meant.
        EXPECT_TRUE(error.starts_with("rec:")) << error;
    }
}

// The recorder writes only a regular file, and records only a settings file it can read.
TEST(Recorder, RefusesWhatItCannotWriteOrRead) {
    engine::TempFolder folder("carcrash-recorder");
    app::SessionOptions options;
    options.contentDir = bundledContent();
    // A folder stands where the settings file should be: it exists but cannot be read as a file,
    // and that is an error, not a session without settings.
    options.settingsFile = folder.path();
    std::string error;
    EXPECT_FALSE(app::Recorder::describe(options, app::Frontend::Play, "test", false, error));
    EXPECT_THAT(error, HasSubstr("cannot record the settings file " + folder.path().string()));
    // A settings file that does not exist is no error. It is recorded as nullopt, so the facts can
    // be used for the attempts below.
    options.settingsFile = folder.path() / "absent.txt";
    const auto facts = app::Recorder::describe(options, app::Frontend::Play, "test", false, error);
    ASSERT_TRUE(facts) << error;
    EXPECT_EQ(facts->settings, std::nullopt);
    std::filesystem::path kept;
    EXPECT_FALSE(app::Recorder::open(folder.path(), *facts, error, kept));
    EXPECT_THAT(error,
                HasSubstr("cannot record to " + folder.path().string() + ": it is a directory"));
    // It exists and could be written to, but it is a device and would keep nothing of the
    // recording.
    EXPECT_FALSE(app::Recorder::open("/dev/null", *facts, error, kept));
    EXPECT_THAT(error, HasSubstr("cannot record to /dev/null: "));
}

TEST(Recording, RefusesAFileThatIsNotRegular) {
    std::string error;
    // Reading /dev/zero never comes to an end, so it has to be refused by what kind of file it is,
    // before its content is read.
    EXPECT_FALSE(app::readRecording("/dev/zero", error));
    EXPECT_THAT(error, HasSubstr("/dev/zero: cannot read the recording: "));
    EXPECT_FALSE(app::readRecording("/no/such/file.rec", error));
    EXPECT_THAT(error, HasSubstr("/no/such/file.rec: cannot read the recording"));
}

} // namespace
