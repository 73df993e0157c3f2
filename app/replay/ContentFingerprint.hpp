#pragma once

#include "app/replay/Recording.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace app {

/// Every file of a content folder that the game can read, with a hash of its bytes, sorted by
/// path: all regular files under it but the scenario scripts (`scenarios/`) and the Markdown
/// pages (`*.md`), which the game never reads. A file that cannot be read counts with the hash
/// of no bytes under its name. Paths are printable (see printable()), so any name fits one line.
std::vector<ContentFile> fingerprintContent(const std::filesystem::path& folder);

/// How `now` differs from `recorded` in words ("scenes/menu.yaml changed, templates/extra.yaml
/// is new"), naming a few files and counting the rest; empty when they agree.
std::string contentDifference(const std::vector<ContentFile>& recorded,
                              const std::vector<ContentFile>& now);

} // namespace app
