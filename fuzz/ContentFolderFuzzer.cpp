// Loads a content folder packed into one input, and when it is accepted, plays a few frames of
// its first scene. The input is a series of files, each introduced by a line "%%% NAME" where
// NAME is build.yaml, assets.yaml, templates/X.yaml or scenes/X.yaml (X in letters, digits and
// '_'); anything else before or between is ignored.
#include "ScratchFolder.hpp"
#include "app/session/GameSession.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
    return fuzzing::scratchFolder("carcrash-fuzz-content");
}

bool allowedName(std::string_view name) {
    static const std::regex pattern(
        "(build|assets)\\.yaml|(templates|scenes)/[A-Za-z0-9_]+\\.yaml");
    return std::regex_match(name.begin(), name.end(), pattern);
}

void unpack(std::string_view input) {
    fs::remove_all(folder());
    fs::create_directories(folder() / "templates");
    fs::create_directories(folder() / "scenes");
    constexpr std::string_view marker = "%%% ";
    std::ofstream file;
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('\n'), input.size());
        const std::string_view line = input.substr(0, end);
        input.remove_prefix(std::min(end + 1, input.size()));
        if (line.starts_with(marker)) {
            file.close();
            const std::string_view name = line.substr(marker.size());
            if (allowedName(name)) {
                file.open(folder() / name, std::ios::binary);
            }
        } else if (file.is_open()) {
            file << line << '\n';
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    unpack(std::string_view(reinterpret_cast<const char*>(data), size));
    app::SessionOptions options;
    options.contentDir = folder();
    std::vector<scenedata::Diagnostic> errors;
    if (auto session = app::GameSession::start(options, errors)) {
        session->engine().run(10);
    }
    return 0;
}
