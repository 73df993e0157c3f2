/*
 * Checks a component that paints its material from the stored colour code on the first frame. The
 * helper runs one engine for one frame per code and returns the resulting colour. The restart test
 * joins both halves: RenkSecSC saves a code in one engine, then a second engine on the same
 * settings file lets both components load it. A code that does not parse leaves the material alone
 * without a log entry, while a missing material is an error.
 */
#include "game/garage/RenkSecSC.hpp"
#include "game/garage/RenkYukleSC.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/TempFolder.hpp"
#include "support/LogCapture.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;
using engine::Colour;
using engine::Engine;
using engine::EngineConfig;
using game::RenkSecSC;
using game::RenkYukleSC;

namespace {

const Colour authored{0.2f, 0.3f, 0.4f, 1};

// The code is stored before the step because the first frame is when it is read. The log must stay
// empty for good and bad codes alike, so a bad stored code is skipped quietly.
Colour paintedAtFirstFrame(const std::string& storedCode) {
    Engine e;
    e.settings().setString("SecilenRenk", storedCode);
    auto material = e.assets().addMaterial("body", authored);
    e.createObject("loader").addComponent<RenkYukleSC>().standartMateryal = material;
    testing_support::LogCapture log(e.log());
    e.step();
    EXPECT_TRUE(log.entries().empty()) << storedCode;
    return material->colour();
}

} // namespace

TEST(RenkYukleSC, PaintsFromTheStoredCodeAndIgnoresOneThatDoesNotParse) {
    // Alpha is loaded along with the colour: 80 hex is 128, giving 128/255.
    EXPECT_EQ(paintedAtFirstFrame("#ff000080"), (Colour{1, 0, 0, 128.0f / 255}));
    EXPECT_EQ(paintedAtFirstFrame("lime"), (Colour{0, 1, 0, 1}));
    // Five digits fit none of the hex forms, which have 3, 4, 6 or 8, so the authored colour
    // stays.
    EXPECT_EQ(paintedAtFirstFrame("#12345"), authored);
    EXPECT_EQ(paintedAtFirstFrame(""), authored);
}

TEST(RenkYukleSC, NoStoredCodeLeavesTheMaterialAsAuthored) {
    Engine e;
    auto material = e.assets().addMaterial("body", authored);
    e.createObject("loader").addComponent<RenkYukleSC>().standartMateryal = material;
    testing_support::LogCapture log(e.log());
    e.run(2);
    EXPECT_EQ(material->colour(), authored);
    EXPECT_TRUE(log.entries().empty());
}

TEST(RenkYukleSC, BothLoadersRepaintTheLastAcceptedColourAfterARestart) {
    const engine::TempFolder temp("carcrash-restart");
    const fs::path& folder = temp.path();
    EngineConfig config;
    // Both engines get this same path; the file is the only thing that carries the colour across.
    config.settingsFile = folder / "settings.txt";
    {
        // The inner scope ends the first engine before the second one starts, as a restart would.
        Engine first(config);
        auto& paint = first.createObject("paint").addComponent<RenkSecSC>();
        paint.standartMateryal = first.assets().addMaterial("body", authored);
        first.step();
        paint.RenkAyarla("#0f0");
        paint.RenkAyarla("not a colour"); // refused: the stored code stays
    }
    {
        Engine second(config);
        // Two separate materials, so each component has to do its own painting to pass.
        auto garage = second.assets().addMaterial("garage body", authored);
        auto level = second.assets().addMaterial("level body", authored);
        second.createObject("garage").addComponent<RenkSecSC>().standartMateryal = garage;
        second.createObject("level").addComponent<RenkYukleSC>().standartMateryal = level;
        second.step();
        EXPECT_EQ(garage->colour(), (Colour{0, 1, 0, 1}));
        EXPECT_EQ(level->colour(), (Colour{0, 1, 0, 1}));
        // Loading does not rewrite the code in a longer form: it is still "#0f0" as typed.
        EXPECT_EQ(second.settings().getString("SecilenRenk"), "#0f0");
    }
}

TEST(RenkYukleSC, MissingMaterialIsReportedInsteadOfPainted) {
    Engine e;
    // A valid code is stored, so the missing material is the only thing that can raise the error.
    e.settings().setString("SecilenRenk", "#ff0000");
    e.createObject("loader").addComponent<RenkYukleSC>();
    testing_support::LogCapture log(e.log());
    e.step();
    EXPECT_EQ(log.messages(engine::LogLevel::Error).size(), 1u);
}
