/*
 * Hashes the files under a content folder and describes in words how two such lists differ. The
 * first function walks the tree into a list of path and hash pairs sorted by path; the second
 * matches a recorded list against a current one by path and returns a short summary, empty when
 * they agree.
 */
#include "app/replay/ContentFingerprint.hpp"

#include "app/report/PrintableText.hpp"
#include "app/session/Fnv1a.hpp"
#include "platform/engine/RegularFile.hpp"
#include "platform/scenedata/ContentLoader.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

std::vector<ContentFile> fingerprintContent(const fs::path& folder) {
    std::vector<ContentFile> files;
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, error);
    for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
        const fs::path relative = walk->path().lexically_relative(folder);
        // Only a top-level entry of this name is left out; one deeper in the tree is still walked.
        // Without the disable call the walk would still descend into it.
        if (walk.depth() == 0 && relative == "scenarios") {
            walk.disable_recursion_pending();
            continue;
        }
        if (!walk->is_regular_file(error) || relative.extension() == ".md") {
            continue;
        }
        Fnv1a hash;
        const auto read = engine::readRegularFile(walk->path(), scenedata::kContentFileLimit);
        hash.add(std::string_view(read.bytes));
        files.push_back(
            {printable(relative.generic_string(), std::numeric_limits<std::size_t>::max()),
             hash.value()});
    }
    // Directory iteration order is unspecified, so sorting keeps the list the same from run to
    // run.
    std::sort(files.begin(), files.end(),
              [](const ContentFile& a, const ContentFile& b) { return a.path < b.path; });
    return files;
}

std::string contentDifference(const std::vector<ContentFile>& recorded,
                              const std::vector<ContentFile>& now) {
    // The keys are views into the paths of recorded, which outlives the map.
    std::map<std::string_view, std::uint64_t> before;
    for (const ContentFile& f : recorded) {
        before.emplace(f.path, f.hash);
    }
    std::vector<std::string> changes;
    for (const ContentFile& f : now) {
        const auto it = before.find(f.path);
        if (it == before.end()) {
            changes.push_back(f.path + " is new");
        } else {
            if (it->second != f.hash) {
                changes.push_back(f.path + " changed");
            }
            // Erasing each match leaves only the paths absent from now.
            before.erase(it);
        }
    }
    for (const auto& [path, hash] : before) {
        changes.push_back(std::string(path) + " is missing");
    }
    std::sort(changes.begin(), changes.end());
    constexpr std::size_t kNamed = 3;
    std::string text;
    for (std::size_t i = 0; i < changes.size() && i < kNamed; ++i) {
        text += (i == 0 ? "" : ", ") + changes[i];
    }
    // Five changes give three named entries followed by " and 2 more".
    if (changes.size() > kNamed) {
        text += " and " + std::to_string(changes.size() - kNamed) + " more";
    }
    return text;
}

} // namespace app
