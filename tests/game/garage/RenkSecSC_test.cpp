/*
 * Checks how a typed colour code becomes paint and a saved setting. The fixture gives the
 * component a material and an engine whose settings live in a fresh folder, and records the log. A
 * call to RenkAyarla logs the code first, then either paints the material and saves the code, or
 * logs an error and leaves both alone. On the first frame the component paints from the stored
 * code, if there is one.
 */
#include "game/garage/RenkSecSC.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/StoredSettings.hpp"
#include "platform/engine/TempFolder.hpp"
#include "support/LogCapture.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using engine::Colour;
using engine::Engine;
using engine::EngineConfig;
using engine::LogLevel;
using engine::Ref;
using game::RenkSecSC;

namespace {

// Differs from the colours the tests paint, so a material still holding it has not been painted.
const Colour authored{0.2f, 0.3f, 0.4f, 1};

/// A garage paint chooser on the body material, with its settings in a fresh folder.
class RenkSecSCTest : public testing::Test {
protected:
    // The settings path must be in the config before the engine is built from it. The log capture
    // comes last, so messages from the setup stay out of it.
    RenkSecSCTest() {
        EngineConfig config;
        config.settingsFile = folder_ / "settings.txt";
        e_ = std::make_unique<Engine>(config);
        material_ = e_->assets().addMaterial("body", authored);
        auto& paint = e_->createObject("paint").addComponent<RenkSecSC>();
        paint.standartMateryal = material_;
        paint_ = paint;
        log_ = std::make_unique<testing_support::LogCapture>(e_->log());
    }
    // The capture goes before the engine whose log it was given. temp_ is declared first and so
    // destroyed last, which keeps the folder in place until the engine is gone.
    ~RenkSecSCTest() override {
        log_.reset();
        e_.reset();
    }

    /// The code as saved in the settings file, read back as the next process would.
    std::optional<std::string> savedCode() const {
        // A separate log, so that reading the file adds nothing to the entries the tests compare.
        engine::Log log;
        const engine::StoredSettings saved(folder_ / "settings.txt", log);
        // No key gives nullopt, which keeps "nothing was saved" apart from a saved text of any
        // value.
        if (!saved.hasKey("SecilenRenk")) {
            return std::nullopt;
        }
        return saved.getString("SecilenRenk");
    }

    std::vector<std::pair<LogLevel, std::string>> lines() const {
        std::vector<std::pair<LogLevel, std::string>> out;
        for (const auto& entry : log_->entries()) {
            out.emplace_back(entry.level, entry.message);
        }
        return out;
    }

    engine::TempFolder temp_{"carcrash-paint"};
    // Refers into temp_, so it has to be declared after it.
    const fs::path& folder_ = temp_.path();
    std::unique_ptr<Engine> e_;
    std::shared_ptr<engine::Material> material_;
    Ref<RenkSecSC> paint_;
    std::unique_ptr<testing_support::LogCapture> log_;
};

struct AcceptedCase {
    std::string code;
    Colour colour;
};

void PrintTo(const AcceptedCase& c, std::ostream* os) {
    *os << '"' << c.code << '"';
}

/// "#f00" -> "Hex_f00", "orange" -> "orange".
std::string testName(const AcceptedCase& c) {
    // gtest does not allow '#' in a test name, hence the "Hex_" in its place.
    return c.code.starts_with('#') ? "Hex_" + c.code.substr(1) : c.code;
}

// Uses WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in a second copy of that base.
class RenkSecSCAccepted : public RenkSecSCTest, public testing::WithParamInterface<AcceptedCase> {};

TEST_P(RenkSecSCAccepted, PaintsAllFourChannelsAndSavesTheCodeAsTyped) {
    const AcceptedCase& c = GetParam();
    e_->step();
    paint_->RenkAyarla(c.code);
    const Colour got = material_->colour();
    EXPECT_FLOAT_EQ(got.r, c.colour.r);
    EXPECT_FLOAT_EQ(got.g, c.colour.g);
    EXPECT_FLOAT_EQ(got.b, c.colour.b);
    EXPECT_FLOAT_EQ(got.a, c.colour.a);
    EXPECT_EQ(e_->settings().getString("SecilenRenk"), c.code);
    // Read from disk while the engine is still running, so the save cannot be waiting for
    // shutdown.
    EXPECT_EQ(savedCode(), c.code) << "saved at once";
    EXPECT_EQ(lines(), (std::vector<std::pair<LogLevel, std::string>>{
                           {LogLevel::Info, "Renk kodu alındı: " + c.code}}));
}

// A short code doubles each digit: "#f00" means ff0000, and the 8 in "#00f8" becomes 88 hex, 136
// of 255. Codes without alpha get 1. The names work too, with orange as 255, 165, 0.
INSTANTIATE_TEST_SUITE_P(Codes, RenkSecSCAccepted,
                         testing::Values(AcceptedCase{"#ff0000", {1, 0, 0, 1}},
                                         AcceptedCase{"#f00", {1, 0, 0, 1}},
                                         AcceptedCase{"#00ff0080", {0, 1, 0, 128.0f / 255}},
                                         AcceptedCase{"#00f8", {0, 0, 1, 136.0f / 255}},
                                         AcceptedCase{"orange", {1, 165.0f / 255, 0, 1}}),
                         [](const auto& info) { return testName(info.param); });

struct RejectedCase {
    std::string name;
    std::string code;
    std::string error;
};

void PrintTo(const RejectedCase& c, std::ostream* os) {
    *os << '"' << c.code << '"';
}

class RenkSecSCRejected : public RenkSecSCTest, public testing::WithParamInterface<RejectedCase> {};

TEST_P(RenkSecSCRejected, LogsTheCodeThenTheFaultAndChangesNothing) {
    const RejectedCase& c = GetParam();
    // An accepted code first, so there is a known colour and saved text that a refusal could
    // spoil. No frame has run yet: the call works before the first one.
    paint_->RenkAyarla("#123456");
    // Drops the line logged for "#123456", leaving only what the refused code produces.
    log_->clear();
    paint_->RenkAyarla(c.code);
    EXPECT_EQ(lines(),
              (std::vector<std::pair<LogLevel, std::string>>{
                  {LogLevel::Info, "Renk kodu alındı: " + c.code}, {LogLevel::Error, c.error}}));
    EXPECT_EQ(e_->settings().getString("SecilenRenk"), "#123456");
    EXPECT_EQ(savedCode(), "#123456");
    EXPECT_EQ(material_->colour(), (Colour{0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1}));
}

// Codes are taken as typed: a hex code needs its '#', and a leading space is not trimmed, which is
// why that message has two spaces after the colon.
INSTANTIATE_TEST_SUITE_P(
    Codes, RenkSecSCRejected,
    testing::Values(RejectedCase{"Empty", "", "Renk kodu boş veya null."},
                    RejectedCase{"NotHexDigits", "#ggg", "Geçersiz renk kodu: #ggg"},
                    RejectedCase{"NoHash", "ff0000", "Geçersiz renk kodu: ff0000"},
                    RejectedCase{"LeadingSpace", " #ff0000", "Geçersiz renk kodu:  #ff0000"}),
    [](const auto& info) { return info.param.name; });

TEST_F(RenkSecSCTest, FirstStartWithoutAStoredCodeKeepsTheAuthoredColourQuietly) {
    e_->run(2);
    EXPECT_EQ(material_->colour(), authored);
    EXPECT_TRUE(log_->entries().empty());
}

TEST_F(RenkSecSCTest, FirstFramePaintsFromTheStoredCode) {
    // Written straight to the settings, so the paint can come only from the component's own first
    // frame.
    e_->settings().setString("SecilenRenk", "#0000ff");
    e_->step();
    EXPECT_EQ(material_->colour(), (Colour{0, 0, 1, 1}));
}

} // namespace
