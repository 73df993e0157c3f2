/*
 * Writes a session's inputs to a partial file as they arrive, each with the engine's frame count
 * and some with a scene hash. `describe` gathers the facts, `open` writes them as the header, and
 * `typed` and `action` then append lines until `finish` adds the end line and moves the file into
 * place. `typed` and `action` must be called before the input takes effect, because they hash the
 * scene as it stands at the call. A failed write raises nothing at the time; `failed_` keeps it
 * until `finish` reports it.
 */
#include "app/replay/Recorder.hpp"

#include "app/replay/ContentFingerprint.hpp"
#include "app/report/PrintableText.hpp"
#include "app/session/SceneHash.hpp"
#include "platform/engine/RegularFile.hpp"
#include "platform/engine/StoredSettings.hpp"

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
    // A line break in the folder's name would split the header line, so the name is made printable
    // first.
    facts.contentFolder = printable(options.contentDir.string());
    facts.content = fingerprintContent(options.contentDir);
    if (!options.settingsFile.empty()) {
        auto read =
            engine::readRegularFile(options.settingsFile, engine::StoredSettings::kFileLimit);
        // A missing file passes both branches and leaves `settings` without a value, which the
        // header writes as "settings none"; an empty file gives an empty string, written as
        // "settings empty".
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
                                         const RecordedFacts& facts, std::string& error,
                                         std::filesystem::path& kept) {
    namespace fs = std::filesystem;
    const fs::path partial = file.string() + ".partial";
    // Both paths are checked before an older partial file is renamed, so a refusal leaves the disk
    // as it was.
    for (const fs::path& path : {file, partial}) {
        if (const auto why = engine::OutputFile::refusal(path)) {
            error = "cannot record to " + path.string() + ": " + *why;
            return nullptr;
        }
    }
    kept.clear();
    std::error_code ec;
    if (fs::exists(fs::symlink_status(partial, ec))) {
        for (int n = 1; kept.empty(); ++n) {
            const fs::path aside = partial.string() + "-" + std::to_string(n);
            // The status of the name itself is asked, not of a link's target, so a dangling link
            // also counts as taken. With "-1" and "-2" there, `n` stops at 3.
            if (!fs::exists(fs::symlink_status(aside, ec))) {
                kept = aside;
            }
        }
        fs::rename(partial, kept, ec);
        if (ec) {
            error = "cannot keep the partial recording " + partial.string() + " as " +
                    kept.string() + ": " + ec.message();
            return nullptr;
        }
    }
    auto out = engine::OutputFile::at(file, partial);
    if (!out.isOpen() || !out.write(headerText(facts))) {
        error = "cannot record: " + engine::outputFailure("write", partial, errno);
        return nullptr;
    }
    out.keep(); // whatever ends the session, what it played stays
    return std::unique_ptr<Recorder>(new Recorder(std::move(out)));
}

void Recorder::write(const RecordedInput& input) {
    // The write stands first so that it is tried even after an earlier failure; the old flag is
    // then kept, so one lost line marks the whole recording.
    failed_ = !out_.write(inputText(input)) || failed_;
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
    // `steps_` grows only for a Step, as the left side is tested first. Checks come before steps
    // 1, 61, 121 and so on, at the same frame number as the step they precede.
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
    // After an earlier failure the end line is not written, so a recording with a lost line never
    // looks whole.
    if (failed_ || !out_.write(endText(engine.time().frameCount(), sceneHash(engine))) ||
        !out_.finish()) {
        error = "could not write the recording " + out_.workingPath().string() + " whole";
        return false;
    }
    if (!out_.replaceTarget()) {
        error = "the recording stays as " + out_.workingPath().string() + ": " +
                engine::outputFailure("rename", out_.workingPath(), errno);
        return false;
    }
    return true;
}

} // namespace app
