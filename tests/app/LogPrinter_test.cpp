/*
 * Pins the exact text of log output: the static formatter's two forms for a given entry, and what
 * a printer writes to its stream as its filter changes between entries.
 */
#include "app/LogPrinter.hpp"

#include <gtest/gtest.h>
#include <sstream>

TEST(LogPrinter, FormatsTextAndJsonWithFrameTimeAndLevel) {
    const engine::LogEntry entry{engine::LogLevel::Warning, "Index 2 için ses dosyası null.", 42,
                                 0.7};
    EXPECT_EQ(app::LogPrinter::format(entry, app::LogFormat::Text),
              "[frame 42 | 0.700s] warning: Index 2 için ses dosyası null.");
    EXPECT_EQ(
        app::LogPrinter::format(entry, app::LogFormat::Json),
        R"({"kind":"log","frame":42,"time":0.700,"level":"warning","message":"Index 2 için ses dosyası null."})");
    // The message holds a quote, a newline, a backslash and the byte 0x01, each of which must come
    // out escaped so that the entry stays one line of valid JSON.
    const engine::LogEntry tricky{engine::LogLevel::Info, "a \"quote\"\n\\\x01", 1, 0};
    EXPECT_EQ(
        app::LogPrinter::format(tricky, app::LogFormat::Json),
        R"({"kind":"log","frame":1,"time":0.000,"level":"info","message":"a \"quote\"\n\\\u0001"})");
}

TEST(LogPrinter, FilterShowsOnlyMatchingLines) {
    std::ostringstream out;
    app::LogPrinter printer(out, app::LogFormat::Text);
    printer.setFilter("Ad");
    printer.print({engine::LogLevel::Info, "Loading Ad: Interstitial_Android", 1, 0});
    printer.print({engine::LogLevel::Info, "sex", 2, 0});
    // An empty filter lets everything through again. The entry of frame 2 was dropped, not held
    // back, so it doesn't appear now.
    printer.setFilter("");
    printer.print({engine::LogLevel::Error, "sex", 3, 0});
    EXPECT_EQ(out.str(), "[frame 1 | 0.000s] info: Loading Ad: Interstitial_Android\n"
                         "[frame 3 | 0.000s] error: sex\n");
}
