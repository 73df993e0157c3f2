#include "app/replay/Recorder.hpp"

#include "app/replay/ContentFingerprint.hpp"
#include "app/report/PrintableText.hpp"
#include "app/session/SceneHash.hpp"
#include "platform/engine/RegularFile.hpp"
#include "platform/engine/StoredSettings.hpp"

#include <cstring>

namespace app {

namespace {

/// An input given at the engine's frame now.
RecordedInput now(const engine::Engine& engine, RecordedInput::Given given) {
    RecordedInput input;
    input.frame = engine.time().frameCount();
    input.given = std::move(given);
    return input;
}

} // namespace

std::optional<RecordedFacts> Recorder::describe(const SessionOptions& options, Frontend frontend,
                                                std::string program, bool traceAds,
                                                std::string& error) {
    RecordedFacts facts;
    facts.program = std::move(program);
    facts.frontend = frontend;
    facts.seed = options.seed;
    facts.platform = options.platform;
    facts.fps = options.fps;
    facts.adsFill = options.ads.fill;
    facts.traceAds = traceAds;
    facts.contentFolder = printable(options.contentDir.string());
    facts.content = fingerprintContent(options.contentDir);
    if (!options.settingsFile.empty()) {
        auto read =
            engine::readRegularFile(options.settingsFile, engine::StoredSettings::kFileLimit);
        if (read) {
            facts.settings = std::move(read.bytes);
        } else if (read.fault != engine::FileBytes::Fault::Missing) {
            error = "cannot record the settings file " + options.settingsFile.string() + ": " +
                    read.reason;
            return std::nullopt;
        }
    }
    return facts;
}

std::unique_ptr<Recorder> Recorder::open(const std::filesystem::path& file,
                                         const RecordedFacts& facts, std::string& error) {
    bool missing = false;
    if (const auto why = engine::notRegularFile(file, missing); why && !missing) {
        error = "cannot record to " + file.string() + ": " + *why;
        return nullptr;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot record to " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    out << headerText(facts) << std::flush;
    return std::unique_ptr<Recorder>(new Recorder(file, std::move(out)));
}

Recorder::Recorder(std::filesystem::path file, std::ofstream out)
    : file_(std::move(file)), out_(std::move(out)) {}

void Recorder::write(const RecordedInput& input) {
    out_ << inputText(input) << std::flush;
}

void Recorder::typed(engine::Engine& engine, std::string_view line) {
    RecordedInput input = now(engine, RecordedInput::Typed{std::string(line)});
    input.hash = sceneHash(engine);
    write(input);
}

void Recorder::action(engine::Engine& engine, const PlayerAction& action) {
    if (const auto* drive = std::get_if<PlayerAction::Drive>(&action.what)) {
        if (*drive == held_) {
            return;
        }
        held_ = *drive;
    }
    if (std::holds_alternative<PlayerAction::Step>(action.what) && steps_++ % kCheckEvery == 0) {
        RecordedInput check = now(engine, RecordedInput::Check{});
        check.hash = sceneHash(engine);
        write(check);
    }
    RecordedInput input = now(engine, action);
    if (carriesHash(input)) {
        input.hash = sceneHash(engine);
    }
    write(input);
}

bool Recorder::finish(engine::Engine& engine, std::string& error) {
    out_ << endText(engine.time().frameCount(), sceneHash(engine));
    out_.close();
    if (out_.fail()) {
        error = "could not write the recording " + file_.string() + " whole";
        return false;
    }
    return true;
}

} // namespace app
