/*
 * Checks how log entries and the output of a whole play become lines of text or JSON. The first
 * tests call the static format() on single entries, and the filter test uses a printer on a string
 * stream. The last one puts a session, a command interpreter and a scenario behind one JSON
 * printer with separate output and error streams, then checks both streams line by line.
 */
#include "app/AppSession.hpp"
#include "app/console/ScenarioRunner.hpp"
#include "app/report/LogPrinter.hpp"
#include "support/JsonLines.hpp"

#include <gtest/gtest.h>
#include <sstream>

TEST(LogPrinter, FormatsTextAndJsonWithFrameTimeAndLevel) {
    // The time is padded to three decimals, 0.7 to 0.700, and the Turkish letters stay as they are
    // in both formats.
    const engine::LogEntry entry{engine::LogLevel::Warning, "Index 2 için ses dosyası null.", 42,
                                 0.7};
    EXPECT_EQ(app::LogPrinter::format(entry, app::LogFormat::Text),
              "[frame 42 | 0.700s] warning: Index 2 için ses dosyası null.");
    EXPECT_EQ(
        app::LogPrinter::format(entry, app::LogFormat::Json),
        R"({"kind":"log","frame":42,"time":0.700,"level":"warning","message":"Index 2 için ses dosyası null."})");
    const engine::LogEntry tricky{engine::LogLevel::Info, "a \"quote\"\n\\\x01", 1, 0};
    EXPECT_EQ(
        app::LogPrinter::format(tricky, app::LogFormat::Json),
        R"({"kind":"log","frame":1,"time":0.000,"level":"info","message":"a \"quote\"\n\\\u0001"})");
}

TEST(LogPrinter, JsonLinesStayValidUtf8AndShortWhateverTheMessage) {
    // The bytes FF and C0 cannot stand in UTF-8, so they are spelled out as \xFF and \xC0, and
    // JSON then doubles those backslashes. The tab is valid text and gets only JSON's own \t.
    const engine::LogEntry invalid{engine::LogLevel::Error, "click \xFF\xC0x\tdone", 1, 0};
    EXPECT_EQ(
        app::LogPrinter::format(invalid, app::LogFormat::Json),
        R"({"kind":"log","frame":1,"time":0.000,"level":"error","message":"click \\xFF\\xC0x\tdone"})");
    // Of 100,000 bytes 2,000 are kept, hence the 98,000 in the note; the bound of 2,200 leaves 200
    // for the note and the other JSON fields.
    const engine::LogEntry huge{engine::LogLevel::Error, std::string(100'000, 'p'), 1, 0};
    const std::string line = app::LogPrinter::format(huge, app::LogFormat::Json);
    EXPECT_LT(line.size(), 2200u);
    EXPECT_NE(line.find("(98000 more bytes)"), std::string::npos);
}

TEST(LogPrinter, FilterShowsOnlyMatchingLines) {
    std::ostringstream out;
    app::LogPrinter printer(out, app::LogFormat::Text);
    printer.setFilter("Ad");
    printer.print({engine::LogLevel::Info, "Loading Ad: Interstitial_Android", 1, 0});
    printer.print({engine::LogLevel::Info, "sex", 2, 0});
    // Setting a filter replaces the one before: the message dropped at frame 2 is printed at frame
    // 3.
    printer.setFilter("");
    printer.print({engine::LogLevel::Error, "sex", 3, 0});
    EXPECT_EQ(out.str(), "[frame 1 | 0.000s] info: Loading Ad: Interstitial_Android\n"
                         "[frame 3 | 0.000s] error: sex\n");
}

TEST(LogPrinter, WithJsonEveryLineThePlayPrintsIsOneObject) {
    std::ostringstream out, err;
    app::LogPrinter printer(out, err, app::LogFormat::Json);
    AppSession s;
    app::CommandInterpreter interpreter(*s.session, printer);
    for (const char* line :
         {"state", "help", "help expect", "tree", "get Garage CarSelector.carPrefabs",
          "click Canvas/Play", "wait-scene Sehir", "drive 1 0", "wait 12"}) {
        // Stops at the first command that fails, because later ones build on it: the drive needs
        // the scene that wait-scene waited for.
        ASSERT_EQ(interpreter.execute(line).status, app::CommandResult::Status::Ok) << line;
    }
    // The play has reached Sehir, so the first expect holds and the second fails. It stands on the
    // script's third line, which gives "x.scn:3" and the result 1.
    std::istringstream script("## a telling\nexpect scene Sehir\nexpect scene menu\n");
    EXPECT_EQ(app::runScenario(interpreter, script, "x.scn", true), 1);
    testing_support::expectJsonLines(out.str());
    testing_support::expectJsonLines(err.str());
    EXPECT_NE(out.str().find("{\"kind\":\"narration\",\"frame\":"), std::string::npos);
    EXPECT_NE(out.str().find("{\"kind\":\"state\",\"scene\":\"menu\""), std::string::npos);
    // The failure is the only thing on the error stream. Its "text" holds the complete sentence,
    // while "file", "line" and "message" repeat the parts for a program to read.
    EXPECT_EQ(err.str(), "{\"kind\":\"failure\",\"text\":\"x.scn:3: expected scene \\\"menu\\\", "
                         "got \\\"Sehir\\\"\",\"file\":\"x.scn\",\"line\":3,\"message\":\"expected "
                         "scene \\\"menu\\\", got \\\"Sehir\\\"\"}\n");
}
