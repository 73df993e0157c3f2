#include "app/replay/Recorder.hpp"

#include "app/replay/ContentFingerprint.hpp"
#include "app/report/PrintableText.hpp"
#include "app/session/SceneHash.hpp"
#include "platform/engine/RegularFile.hpp"
#include "platform/engine/StoredSettings.hpp"

#include <cstring>

namespace app {

namespace {

/// An input of that kind at the engine's frame now.
RecordedInput now(const engine::Engine& engine, RecordedInput::Kind kind) {
    RecordedInput input;
    input.frame = engine.time().frameCount();
    input.kind = kind;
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

void Recorder::command(engine::Engine& engine, std::string_view line) {
    RecordedInput input = now(engine, RecordedInput::Kind::Command);
    input.hash = sceneHash(engine);
    input.command = std::string(line);
    write(input);
}

void Recorder::key(engine::Engine& engine, engine::Key key, bool down) {
    RecordedInput input = now(engine, RecordedInput::Kind::Key);
    input.key = key;
    input.down = down;
    write(input);
}

void Recorder::drive(engine::Engine& engine, float throttle, float steer) {
    if (throttle == throttle_ && steer == steer_) {
        return;
    }
    throttle_ = throttle;
    steer_ = steer;
    RecordedInput input = now(engine, RecordedInput::Kind::Drive);
    input.throttle = throttle;
    input.steer = steer;
    write(input);
}

void Recorder::step(engine::Engine& engine, double seconds) {
    if (steps_++ % kCheckEvery == 0) {
        RecordedInput check = now(engine, RecordedInput::Kind::Check);
        check.hash = sceneHash(engine);
        write(check);
    }
    RecordedInput input = now(engine, RecordedInput::Kind::Step);
    input.step = seconds;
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
