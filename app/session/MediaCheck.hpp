#pragma once

#include "platform/scenedata/Content.hpp"
#include "platform/scenedata/Diagnostic.hpp"

#include <filesystem>
#include <vector>

namespace app {

/// What the headless commands never open and the window and the sound card do: every sprite's
/// picture that is there, `<content>/pictures/<sprite>.png`, read as the window reads it, and
/// every clip's file decoded whole. A picture or clip that cannot be used is a fault at its file
/// with the reason.
struct MediaCheck {
    std::vector<scenedata::Diagnostic> faults;

    static MediaCheck of(const scenedata::Content& content, const std::filesystem::path& dir);
};

} // namespace app
