/*
 * Drives a whole game session through text commands and checks what comes back: the status and
 * message of a line, the text on the output and error streams, and the state that later commands
 * report. A test builds its own Session, which starts in the scene 'menu' with the Sedan on
 * display, and its lines then act on that one game in order, so a click or wait sets up what
 * follows. The scenario tests feed several lines through app::runScenario on the same interpreter,
 * which gives 0 or 1 and writes failures to the error stream. Tables of cases carry most of the
 * checks, with messages mostly matched in part.
 */
#include "app/AppSession.hpp"
#include "app/console/ScenarioRunner.hpp"
#include "app/session/GameState.hpp"

namespace {

using Status = app::CommandResult::Status;

using Session = AppSession;

} // namespace

TEST(CommandInterpreter, BadCommandsGiveOneLineErrorsAndTheGameGoesOn) {
    // One session serves the whole table, so a bad line must also leave the game fit to answer the
    // next one.
    Session s;
    struct Case {
        const char* line;
        const char* message;
    };
    // Some rows hold two faults and so fix the order of the checks. "wait-scene Nowhere 1e300"
    // must give the usage text, so the seconds are judged before the scene name is looked up, and
    // "drive 2 0" is refused for its range while "drive 1 0" gets as far as the car on display.
    // The Red button counts as hidden because no row opens the colour panel.
    const Case cases[] = {
        {"fly", "unknown command 'fly'"},
        {"clikc Canvas/Play", "unknown command 'clikc'; did you mean 'click'?"},
        {"wiat 2", "unknown command 'wiat'; did you mean 'wait'?"},
        {"state now", "usage: state"},
        {"quit now", "usage: quit"},
        {"slide Canvas/Play", "usage: slide PATH VALUE"},
        {"slide Canvas/Play half", "usage: slide PATH VALUE"},
        {"wait-scene Sehir -1", "usage: wait-scene NAME [SECONDS]"},
        {"help fly", "unknown command 'fly'"},
        {"click", "usage: click PATH"},
        {"click Canvas/Nowhere", "no object 'Canvas/Nowhere' in scene 'menu'"},
        {"click Garage", "'Garage' is not a button"},
        {"click Canvas/ColourPanel/Red",
         "button 'Canvas/ColourPanel/Red' is hidden; the click was ignored"},
        {"press", "usage: press KEY"},
        {"press F13", "unknown key 'F13'"},
        {"wait soon", "wait: 'soon' is not a duration"},
        {"wait -1", "wait: '-1' is not a duration"},
        {"wait 2 fortnights", "wait: unknown unit 'fortnights'"},
        {"wait 2.5f", "wait: '2.5f' is not a whole number of frames"},
        {"wait 0.5 frames", "wait: '0.5' is not a whole number of frames"},
        {"wait-scene Nowhere", "wait-scene: no scene 'Nowhere' in the build list"},
        {"wait-scene Nowhere 1e300", "usage: wait-scene NAME [SECONDS]"},
        {"drive 2 0",
         "usage: drive THROTTLE STEER (the player's car input in a level, each in -1..1)"},
        {"drive 1", "usage: drive THROTTLE STEER"},
        {"drive 1 0", "the car on display in the garage is not for driving"},
        {"slide Canvas/Play 0.5", "'Canvas/Play' is not a slider"},
        {"skip-ad", "no ad is on screen"},
        {"expect", "usage: expect"},
        {"expect weather sunny", "unknown expectation 'weather'"},
        {"expect actve Sedan", "unknown expectation 'actve'; did you mean 'active'?"},
        {"expect active", "usage: expect active PATH"},
        {"expect position Sedan 1 2", "usage: expect position PATH X Y Z [TOLERANCE]"},
        {"expect speed Sedan fast", "usage: expect speed PATH VALUE [TOLERANCE]"},
        {"expect log shout \"x\"", "unknown log level 'shout'"},
        {"expect log \"unclosed", "unclosed quote"},
        {"set Garage CarSelector 3", "expected COMPONENT.FIELD, got 'CarSelector'"},
        {"set Garage Radar.range 3", "object 'Garage' has no component Radar"},
        {"set Garage LevelSecSC.nothing 3", "nothing"},
        {"ads-fill maybe", "usage: ads-fill on|off"},
    };
    for (const Case& c : cases) {
        const app::CommandResult r = s.run(c.line);
        EXPECT_EQ(r.status, Status::Error) << c.line;
        // A match in part lets a row give just the telling piece of a longer message, such as
        // "nothing" for the unknown field.
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.line << " gave: " << r.message;
        // A scenario puts the message behind "file:line: " in its report, so a line break inside
        // it would split that report.
        EXPECT_EQ(r.message.find('\n'), std::string::npos) << c.line;
    }
    // Nothing was printed, and the game is still there and answers.
    EXPECT_EQ(s.out.str(), "");
    // One step leads from Sedan to Hatchback, so this pair also shows that none of the refused
    // lines moved the selection.
    EXPECT_EQ(s.run("click Canvas/NextCar").status, Status::Ok);
    EXPECT_EQ(s.run("expect active Hatchback").status, Status::Ok);
}

TEST(CommandInterpreter, HelpListsEveryCommandAndEveryExpectation) {
    Session s;
    ASSERT_EQ(s.run("help").status, Status::Ok);
    // The names come from the interpreter's own table, so a newly added command is checked here
    // without an edit.
    for (const auto& command : app::CommandInterpreter::commands()) {
        // The two spaces are the gap between the usage and its description. They keep a usage that
        // is merely the start of a longer one from counting as found.
        EXPECT_NE(s.out.str().find(std::string(command.usage) + "  "), std::string::npos)
            << command.name;
    }
    // Emptied so that the next search sees the text of "help expect" alone.
    s.out.str("");
    ASSERT_EQ(s.run("help expect").status, Status::Ok);
    for (const auto& kind : app::Expectations::kinds()) {
        EXPECT_NE(s.out.str().find(std::string(kind.usage) + "  "), std::string::npos) << kind.name;
    }
    s.out.str("");
    ASSERT_EQ(s.run("help wait").status, Status::Ok);
    // Compared whole, because "help wait" must not bring in wait-scene, which begins with the same
    // word.
    EXPECT_EQ(s.out.str(), "  wait N|Ns|Nf  waits N seconds of real time, or N whole frames\n");
}

TEST(CommandInterpreter, QuitAndExitEndTheSession) {
    Session s;
    // Quit is just a status handed to the caller: the same interpreter still takes the lines
    // below.
    EXPECT_EQ(s.run("quit").status, Status::Quit);
    EXPECT_EQ(s.run("exit").status, Status::Quit);
    // Blanks in front and a comment behind are dropped before the command is looked up.
    EXPECT_EQ(s.run("  exit  # done").status, Status::Quit);
}

TEST(CommandInterpreter, ExpectationsReportWhatWasExpectedAndWhatWasThere) {
    Session s;
    struct Case {
        const char* line;
        Status status;
        const char* message;
    };
    // Failed means the line was understood but the game differs; Error means the line itself
    // cannot be used. So with no live particles "Sedan/Fire 2 5" is Failed, while "3 1", whose
    // least number is above its greatest, is Error. A lone number sets no upper limit, hence "1 or
    // more". An object that is missing or has no particle system counts as a difference in the
    // game, not as a bad line.
    const Case cases[] = {
        {"expect scene menu", Status::Ok, ""},
        {"expect scene Sehir", Status::Failed, "expected scene \"Sehir\", got \"menu\""},
        {"expect active Sedan", Status::Ok, ""},
        {"expect inactive Sedan", Status::Failed, "expected inactive Sedan, got active"},
        {"expect active Canvas/ColourPanel", Status::Failed,
         "expected active Canvas/ColourPanel, got inactive"},
        {"expect field Canvas/LevelPicture Image.sprite Sehir", Status::Ok, ""},
        {"expect field Canvas/LevelPicture Image.sprite Otoyol", Status::Failed,
         "expected field Canvas/LevelPicture Image.sprite \"Otoyol\", got \"Sehir\""},
        {"expect animator GarageDoor Open", Status::Failed,
         "expected animator GarageDoor in state \"Open\", got \"Closed\""},
        {"expect playing Music GarageIntro", Status::Ok, ""},
        {"expect not-playing Music", Status::Failed,
         "expected Music silent, got playing \"GarageIntro\""},
        {"expect timescale 1", Status::Ok, ""},
        {"expect timescale 0.6", Status::Failed, "expected time scale 0.6, got 1"},
        {"expect no-log \"Renk\"", Status::Ok, ""},
        {"expect absent Bus", Status::Ok, ""},
        {"expect absent Sedan/Driver", Status::Failed,
         "expected no object 'Sedan/Driver' in scene 'menu', got one (active)"},
        {"expect particles Sedan/Fire 0 0", Status::Ok, ""},
        {"expect particles Sedan/Fire 1", Status::Failed,
         "expected Sedan/Fire with 1 or more live particles, got 0"},
        {"expect particles Sedan/Fire 2 5", Status::Failed,
         "expected Sedan/Fire with 2 to 5 live particles, got 0"},
        {"expect particles Sedan 0", Status::Failed, "got no particle system there"},
        {"expect particles Sedan/Fire 3 1", Status::Error, "usage: expect particles PATH MIN"},
        {"expect ad none", Status::Ok, ""},
        {"expect ad showing", Status::Failed,
         "expected an interstitial covering the game, got no ad on screen"},
        {"expect ad maybe", Status::Error, "usage: expect ad showing|none"},
        {"expect setting SecilenRenk none", Status::Ok, ""},
        {"expect setting SecilenRenk \"#ff0000\"", Status::Failed,
         "expected setting SecilenRenk \"#ff0000\", got none"},
    };
    for (const Case& c : cases) {
        const app::CommandResult r = s.run(c.line);
        EXPECT_EQ(r.status, c.status) << c.line << " gave: " << r.message;
        // An empty message is found in any string, so the Ok rows test the status alone.
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.line << " gave: " << r.message;
    }
}

TEST(CommandInterpreter, LogExpectationsUseLinesUpToTheirMatch) {
    Session s;
    // The panel has to be opened first, since a click on a hidden button is refused and would
    // write no log line. It stays open from one colour to the next.
    s.run("click Canvas/ColourButton");
    s.run("click Canvas/ColourPanel/Red");
    s.run("click Canvas/ColourPanel/Blue");
    EXPECT_EQ(s.run("expect log info \"Renk kodu alındı: #ff0000\"").status, Status::Ok);
    // This matches the Blue line, which comes after the Red one, and moves the search past both.
    // The level may be left out.
    EXPECT_EQ(s.run("expect log \"#1e90ff\"").status, Status::Ok);
    // Both lines are used up now.
    const auto again = s.run("expect log \"#ff0000\"");
    EXPECT_EQ(again.status, Status::Failed);
    EXPECT_NE(again.message.find("got no log line"), std::string::npos) << again.message;
    // A fresh Red line, written after the used-up ones, gives the no-log check something to find.
    s.run("click Canvas/ColourPanel/Red");
    const auto noLog = s.run("expect no-log \"#ff0000\"");
    EXPECT_EQ(noLog.status, Status::Failed);
    EXPECT_NE(noLog.message.find("got info: \"Renk kodu alındı: #ff0000\""), std::string::npos)
        << noLog.message;
}

TEST(ScenarioRunner, StopsAtTheFirstFailureWithFileAndLine) {
    Session s;
    std::istringstream script("# a comment\n"
                              "expect scene menu\n"
                              "\n"
                              "click Canvas/NextCar\n"
                              "expect active Bus\n"
                              "click Canvas/NextCar\n");
    EXPECT_EQ(app::runScenario(*s.interpreter, script, "cars.scn"), 1);
    EXPECT_EQ(s.err.str(),
              "cars.scn:5: expected active Bus, got no object 'Bus' in scene 'menu'\n");
    EXPECT_EQ(s.run("expect active Hatchback").status, Status::Ok); // line 6 never ran
}

TEST(ScenarioRunner, ABadCommandStopsTheScenarioToo) {
    Session s;
    std::istringstream script("wait 1f\nclikc Canvas/Play\n");
    EXPECT_EQ(app::runScenario(*s.interpreter, script, "typo.scn"), 1);
    // With a start position of 0, rfind looks at the very beginning and nowhere else, so a result
    // of 0 means "starts with". The suggestion after the name is left open.
    EXPECT_EQ(s.err.str().rfind("typo.scn:2: unknown command 'clikc'", 0), 0u) << s.err.str();
}

// The game's error lines are written before each script runs; the script names them, lets
// them pass, or leaves them, which fails the scenario at its end.
TEST(ScenarioRunner, AnErrorLineThatNoExpectationNamesFailsTheScenarioAtItsEnd) {
    // An empty err means that the scenario must pass; otherwise it is the text that follows the
    // common opening of the report.
    struct Case {
        const char* what;
        std::vector<std::string> errors;
        const char* script;
        const char* err;
    };
    const std::string unnamed = "x.scn: at the end: expected no error line that no expectation "
                                "names, got ";
    // Passing over a line is not the same as naming it: when "bang" is matched, the earlier "boom"
    // can no longer be matched but still counts as unnamed. Allowances are used up one by one, so
    // two "boom" lines and one allowance leave 1. A quit ends the script early but not the check
    // at its end.
    const Case cases[] = {
        {"no error", {}, "wait 1f\n", ""},
        {"one left", {"boom"}, "wait 1f\n", "1 (name it"},
        {"named with its level", {"boom"}, "expect log error \"boom\"\n", ""},
        {"named without a level", {"boom"}, "expect log \"oo\"\n", ""},
        {"let pass", {"boom"}, "allow error \"boo\"\nwait 1f\n", ""},
        {"one allowance lets one line pass",
         {"boom", "boom"},
         "allow error \"boom\"\n",
         "1 (name it"},
        {"skipped over by a later match",
         {"boom", "bang"},
         "expect log error \"bang\"\n",
         "1 (name it"},
        {"two left", {"boom", "bang"}, "wait 1f\n", "2 (name each"},
        {"even after quit", {"boom"}, "quit\n", "1 (name it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new session for each case, because error lines left over from one would be counted in
        // the next.
        Session s;
        for (const auto& e : c.errors) {
            // Written straight to the engine's log, so the lines are there before the first script
            // line runs.
            s.session->engine().log().error(e);
        }
        std::istringstream script(c.script);
        const bool fails = *c.err != '\0';
        EXPECT_EQ(app::runScenario(*s.interpreter, script, "x.scn"), fails ? 1 : 0);
        if (fails) {
            EXPECT_EQ(s.err.str().rfind(unnamed + c.err, 0), 0u) << s.err.str();
        } else {
            EXPECT_EQ(s.err.str(), "");
        }
    }
}

TEST(ScenarioRunner, TheEndOfAScenarioNamesEachErrorLineLeftWithItsFrame) {
    Session s;
    // Read before the error is written, with no frame run in between, so it is the frame the log
    // line carries.
    const auto frame = s.session->engine().time().frameCount();
    s.session->engine().log().error("boom");
    std::istringstream script("allow warning \"boom\"\n");
    EXPECT_EQ(app::runScenario(*s.interpreter, script, "x.scn"), 1);
    EXPECT_EQ(s.err.str().rfind("x.scn:1: usage: allow error \"TEXT\" (", 0), 0u) << s.err.str();
    // A second script on the same session still has to answer for the error line that the first
    // one left behind.
    std::istringstream rest("wait 1f\n");
    s.err.str("");
    EXPECT_EQ(app::runScenario(*s.interpreter, rest, "x.scn"), 1);
    // The frame in the report is the one in which the error was logged, not the one in which the
    // script ended, which is later because of the wait.
    EXPECT_EQ(s.err.str(),
              "x.scn: at the end: expected no error line that no expectation names, got 1 (name "
              "it with expect log error \"TEXT\" or let it pass with allow error \"TEXT\"): "
              "frame " +
                  std::to_string(frame) + " \"boom\"\n");
}

TEST(GameSession, RestartKeepsTheSettingsFileAndStartsFreshStatics) {
    Session s;
    // Moves both the car and the colour away from their starting values, so that the checks after
    // the restart can tell a fresh start from a kept one.
    s.run("click Canvas/NextCar");
    s.run("click Canvas/ColourButton");
    s.run("click Canvas/ColourPanel/Black");
    s.run("restart");
    EXPECT_EQ(s.run("expect active Sedan").status, Status::Ok);
    // The settings are in memory only here, so a restart starts without the colour.
    EXPECT_EQ(s.run("expect field Sedan/Body MeshRenderer.material \"CarBody #C0C0C0FF\"").status,
              Status::Ok);
}

TEST(GameSession, RefusedContentListsItsFaults) {
    std::vector<scenedata::Diagnostic> errors;
    app::SessionOptions options;
    options.contentDir = "/nonexistent-carcrash-content";
    EXPECT_EQ(app::GameSession::start(options, errors), nullptr);
    // An assertion that ends the test, since front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().text().find("build.yaml"), std::string::npos) << errors.front().text();
}

TEST(CommandInterpreter, SetIsAnAuthoringEditThatRunsOnEdit) {
    Session s;
    // The spawner belongs to the level, not to the garage. The click starts the change of scene
    // and wait-scene holds until Sehir is there; if either fails, the checks below would mean
    // nothing.
    ASSERT_EQ(s.run("click Canvas/Play").status, Status::Ok);
    ASSERT_EQ(s.run("wait-scene Sehir").status, Status::Ok);
    // Eight spawn points: the on-edit brings a count of 20 back down to 8.
    EXPECT_EQ(s.run("set Scenery RandomSpawnerSC.numberOfObjectsToSpawn 20").status, Status::Ok);
    EXPECT_EQ(s.run("expect field Scenery RandomSpawnerSC.numberOfObjectsToSpawn 8").status,
              Status::Ok);
    // The on-edit step limits the count from above only: 20 becomes 8, but -2 stays as given.
    EXPECT_EQ(s.run("set Scenery RandomSpawnerSC.numberOfObjectsToSpawn -2").status, Status::Ok);
    EXPECT_EQ(s.run("expect field Scenery RandomSpawnerSC.numberOfObjectsToSpawn -2").status,
              Status::Ok);
    // A value of the wrong type is refused before anything is written, so the field must still
    // read -2 afterwards.
    const auto wrong = s.run("set Scenery RandomSpawnerSC.numberOfObjectsToSpawn many");
    EXPECT_EQ(wrong.status, Status::Error);
    EXPECT_EQ(s.run("expect field Scenery RandomSpawnerSC.numberOfObjectsToSpawn -2").status,
              Status::Ok);
}

// An edit takes only what a file could give: no .nan or .inf, no rate past its bound.
TEST(CommandInterpreter, SetRefusesNumbersOutOfRangeAndLeavesTheFieldAsItWas) {
    Session s;
    ASSERT_EQ(s.run("click Canvas/Play").status, Status::Ok);
    ASSERT_EQ(s.run("wait-scene Sehir").status, Status::Ok);
    // The quotes keep the list, which has blanks in it, together as one argument. The message
    // repeats the value as it was typed, so .NaN keeps its capitals.
    const std::pair<const char*, const char*> cases[] = {
        {"set OncomingCar Collider.size \"[.nan, 1, 1]\"", "expected a list of 3 finite numbers"},
        {"set OncomingCar Collider.radius .inf", "expected a finite number, not .inf"},
        {"set OncomingCar Collider.radius .NaN", "expected a finite number, not .NaN"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        const auto r = s.run(line);
        EXPECT_EQ(r.status, Status::Error);
        EXPECT_NE(r.message.find(message), std::string::npos) << r.message;
    }
    // Lets the level run on for a second after the refused edits, to show that the game still
    // steps.
    EXPECT_EQ(s.run("wait 1").status, Status::Ok);
}

TEST(CommandInterpreter, TreeAndGetShowTheSceneAsItIs) {
    Session s;
    ASSERT_EQ(s.run("tree Canvas").status, Status::Ok);
    // take() hands over the printed text and empties the stream, so each later check sees just
    // what was printed since.
    const std::string tree = s.take();
    EXPECT_EQ(tree.rfind("Canvas", 0), 0u) << tree;
    // Each level below the named object is indented by two more spaces, and its components follow
    // the colon.
    EXPECT_NE(tree.find("\n  NextCar: Image, Button"), std::string::npos) << tree;
    const auto panel = tree.find("\n  ColourPanel (inactive)");
    // Red must come after its panel. If the panel is not listed, find gives npos, the largest
    // value, and the comparison fails as well.
    EXPECT_LT(panel, tree.find("\n    Red: Image, Button")) << tree;
    ASSERT_EQ(s.run("tree").status, Status::Ok);
    // Without a path the roots of the scene are listed, unindented, so Canvas stands on a line of
    // its own.
    EXPECT_NE(s.take().find("\nCanvas\n"), std::string::npos);
    s.play({"click Canvas/NextLevel"});
    ASSERT_EQ(s.run("get Canvas/LevelPicture Image.sprite").status, Status::Ok);
    EXPECT_EQ(s.take(), "Otoyol\n");
    EXPECT_EQ(s.run("tree Canvas/Nowhere").message, "no object 'Canvas/Nowhere' in scene 'menu'");
    EXPECT_EQ(s.run("get Canvas/LevelPicture Image").message,
              "expected COMPONENT.FIELD, got 'Image'");
    EXPECT_EQ(s.run("get Canvas/LevelPicture Image.nothing").status, Status::Error);
    // The refused commands above put their text in the result's message and print nothing.
    EXPECT_EQ(s.take(), "");
}

TEST(CommandInterpreter, GetReadsWhatPlayChangesBesideTheConfiguredFields) {
    Session s;
    struct Case {
        const char* line;
        const char* printed; ///< null for an error
        const char* message;
    };
    // The expect rows have an empty printed text, not null: they must succeed and print nothing. A
    // get of an unknown Transform value lists the names that would work.
    const Case before[] = {
        // A child's own values are relative to its parent, as the scene file gives them.
        {"get Sedan/Wheel1 Transform.position", "[-0.8, 0.35, 1.408]\n", ""},
        {"get DisplayStand Transform.rotation", "[0, 30, 0]\n", ""},
        {"get DisplayStand Transform.scale", "[1, 1, 1]\n", ""},
        {"get Sedan Transform.worldRotation", "[0, 30, 0]\n", ""},
        {"get GarageDoor Animator.state", "\"Closed\"\n", ""},
        {"get GarageDoor Animator.yavak", "false\n", ""},
        {"get DisplayCube Animator.Direction", "1\n", ""},
        {"get DisplayCube Animator.speed", "1\n", ""},
        {"get GarageDoor Animator.defaultState", "\"Closed\"\n", ""}, // configured
        {"get GarageDoor Transform.height", nullptr,
         "Transform has no value 'height' (position, rotation, scale, worldPosition, "
         "worldRotation, worldScale)"},
        {"get GarageDoor Animator.open", nullptr, "Animator has no field or value 'open'"},
        {"get Nowhere Transform.position", nullptr, "no object 'Nowhere' in scene 'menu'"},
        {"expect animator GarageDoor Closed yavak false", "", ""},
        {"expect animator DisplayCube cubeanimation Direction 1", "", ""},
        {"expect field DisplayCube Transform.worldPosition \"[-12, 1, 19]\"", "", ""},
    };
    for (const Case& c : before) {
        const app::CommandResult r = s.run(c.line);
        EXPECT_EQ(r.status, c.printed ? Status::Ok : Status::Error) << c.line << ": " << r.message;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.line << " gave: " << r.message;
        EXPECT_EQ(s.take(), c.printed ? c.printed : "") << c.line;
    }
    // The wheel's world position follows the car on the turned, raised stand.
    ASSERT_EQ(s.run("get Sedan/Wheel1 Transform.worldPosition").status, Status::Ok);
    // Compared with the wheel's local position from the table above: the two would be equal if the
    // parents' placement were left out.
    EXPECT_NE(s.take(), "[-0.8, 0.35, 1.408]\n");

    // The two frames give the game time to read the key and the animator to take on the new
    // direction, 1 turning into -1.
    s.play({"press A", "wait 2f"});
    const Case after[] = {
        {"expect animator DisplayCube cubeanimation Direction -1", "", ""},
        {"get DisplayCube Animator.speed", "-1\n", ""},
    };
    for (const Case& c : after) {
        EXPECT_EQ(s.run(c.line).status, Status::Ok) << c.line;
        EXPECT_EQ(s.take(), c.printed) << c.line;
    }
    struct Expectation {
        const char* line;
        Status status;
        const char* message;
    };
    // The value is read by the type of the parameter: yavak is a bool, so "true" is a fair
    // question that fails, while "1" is an error. A parameter that the animator lacks is Failed,
    // as the line itself is well formed; a name with no value behind it is a usage error.
    const Expectation wrong[] = {
        {"expect animator DisplayCube cubeanimation Direction 1", Status::Failed,
         "expected animator DisplayCube in state \"cubeanimation\" with Direction 1, got "
         "Direction -1"},
        {"expect animator GarageDoor Closed yavak true", Status::Failed,
         "with yavak true, got yavak false"},
        {"expect animator GarageDoor Closed Direction 1", Status::Failed,
         "got no parameter \"Direction\""},
        {"expect animator GarageDoor Closed yavak 1", Status::Error,
         "yavak is a bool parameter: expected true or false, got '1'"},
        {"expect animator DisplayCube cubeanimation Direction back", Status::Error,
         "Direction is a float parameter: expected a number, got 'back'"},
        {"expect animator GarageDoor Closed yavak", Status::Error, "usage: expect animator"},
    };
    for (const Expectation& c : wrong) {
        const app::CommandResult r = s.run(c.line);
        EXPECT_EQ(r.status, c.status) << c.line << ": " << r.message;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.line << " gave: " << r.message;
    }
}

TEST(ScenarioRunner, EndsWithTheNumberOfExpectationsThatHeld) {
    Session s;
    // The click is not counted: three lines run, and two of them are expectations.
    std::istringstream script("expect scene menu\nclick Canvas/NextCar\nexpect active Hatchback\n");
    EXPECT_EQ(app::runScenario(*s.interpreter, script, "cars.scn"), 0);
    EXPECT_EQ(s.take(), "cars.scn: 2 expectations held\n");
    EXPECT_EQ(s.err.str(), "");
}

TEST(CommandInterpreter, CompletesCommandsExpectationsAndObjectPaths) {
    Session s;
    using Words = std::vector<std::string>;
    // The text before the word decides what is offered: commands at the start of a line and after
    // help, kinds after "expect ", object paths after click. Children of the closed colour panel
    // are offered too. Whole vectors are compared, so the order counts, and it is not
    // alphabetical: Blue comes before Black.
    const struct {
        const char* before;
        const char* word;
        Words candidates;
    } cases[] = {
        {"", "cl", {"click"}},
        {"", "wait", {"wait", "wait-scene"}},
        {"expect ", "pl", {"playing"}},
        {"help ", "sk", {"skip-ad"}},
        {"click ", "Canvas/Ne", {"Canvas/NextCar", "Canvas/NextLevel"}},
        {"expect active ",
         "Canvas/ColourPanel/B",
         {"Canvas/ColourPanel/Blue", "Canvas/ColourPanel/Black"}},
        {"", "zz", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.interpreter->completions(c.before, c.word), c.candidates)
            << c.before << "|" << c.word;
    }
}

// The player cannot touch the game under an ad, and can skip it only once it is on screen.
TEST(CommandInterpreter, AnAdOnScreenBlocksClicksAndIsSkippedOnceItShows) {
    Session s;
    s.play({"click Canvas/Play", "wait-scene Sehir"});
    // The ad is reached by way of the third finished run. Full throttle straight ahead for 8
    // seconds brings up the RunEnd panel; the first two runs are restarted from it, but the third
    // must leave it open for the MenuAds button.
    for (int run = 1; run <= 3; ++run) {
        s.play({"drive 1 0", "wait 8"});
        if (run < 3) {
            s.play({"click Canvas/RunEnd/Restart", "wait 2f"});
        }
    }
    s.play({"click Canvas/RunEnd/MenuAds"});
    // Asked for in the same frame as the click, when the ad has been called up but does not show
    // yet.
    const auto early = s.run("skip-ad");
    ASSERT_EQ(early.status, Status::Error);
    const std::string prefix = "the ad is not on screen yet; it can be skipped in ";
    ASSERT_EQ(early.message.rfind(prefix, 0), 0u) << early.message;
    // stoi reads the digits behind the prefix and stops at the first character that is not one.
    // The delay is thus taken from the message and not written into the test.
    const int frames = std::stoi(early.message.substr(prefix.size()));
    EXPECT_GT(frames, 0);
    // Stops one frame short: if the message said 30, this waits 29, skip-ad must still be refused,
    // and the single frame below makes the ad show.
    s.play({("wait " + std::to_string(frames - 1) + "f").c_str()});
    EXPECT_EQ(s.run("skip-ad").status, Status::Error); // still a frame early
    s.play({"wait 1f"});
    EXPECT_TRUE(app::readState(*s.session).adShowing);
    // The same click succeeds once the ad is skipped, so it is the ad that blocks it and not the
    // button.
    EXPECT_EQ(s.run("click Canvas/NextCar").message, "an ad covers the game; skip-ad skips it");
    EXPECT_EQ(s.run("skip-ad").status, Status::Ok);
    EXPECT_FALSE(app::readState(*s.session).adShowing);
    EXPECT_EQ(s.run("click Canvas/NextCar").status, Status::Ok);
    // A skipped ad is gone for good: a second skip gets the same answer as when there was no ad at
    // all.
    EXPECT_EQ(s.run("skip-ad").message, "no ad is on screen");
}
