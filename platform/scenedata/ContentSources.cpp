/*
 * Remembers what a content load read and decides whether an earlier result can be given back. The
 * record made during a load holds a fingerprint of each file, listing and stamp, and goes with the
 * result to ContentCache::keep. A later ContentCache::find takes the fingerprints again and
 * compares them before it returns the kept result. The kept loads form one list for the process,
 * guarded by a mutex and ordered by last use.
 */
#include "platform/scenedata/ContentSources.hpp"

#include "platform/scenedata/Registry.hpp"

#include <functional>
#include <list>
#include <mutex>
#include <string_view>

namespace scenedata {

engine::FileBytes ContentSources::read(const std::filesystem::path& file) {
    auto bytes = engine::readRegularFile(file, kContentFileLimit);
    // A failed read is noted too, so a missing file that appears later counts as a change.
    files_.emplace_back(file, hashOf(bytes));
    return bytes;
}

std::optional<std::map<std::string, std::filesystem::path>>
ContentSources::list(const std::filesystem::path& dir, std::error_code& error) {
    std::map<std::string, std::filesystem::path> files;
    std::filesystem::directory_iterator it(dir, error);
    if (error == std::errc::no_such_file_or_directory) {
        error.clear();
    }
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (it->path().extension() == ".yaml") {
            files.emplace(it->path().stem().string(), it->path());
        }
    }
    // The map sorts the names, so the order in which the folder gives its entries cannot look like
    // a change.
    std::vector<std::string> names;
    for (const auto& [name, path] : files) {
        names.push_back(name);
    }
    if (error) {
        names = {"/"}; // no entry has this name: a folder that could not be listed
    }
    folders_.emplace_back(dir, std::move(names));
    if (error) {
        return std::nullopt;
    }
    return files;
}

void ContentSources::note(const std::filesystem::path& file) {
    stamps_.emplace_back(file, stampOf(file));
}

bool ContentSources::unchanged() const {
    for (const auto& [file, hash] : files_) {
        if (hashOf(engine::readRegularFile(file, kContentFileLimit)) != hash) {
            return false;
        }
    }
    for (const auto& [dir, names] : folders_) {
        // Lists into a scratch record, since list() notes what it finds and must not add to the
        // folders being compared.
        ContentSources again;
        std::error_code error;
        again.list(dir, error);
        if (again.folders_.front().second != names) {
            return false;
        }
    }
    for (const auto& [file, stamp] : stamps_) {
        if (stampOf(file) != stamp) {
            return false;
        }
    }
    return true;
}

std::optional<ContentSources::Stamp> ContentSources::stampOf(const std::filesystem::path& file) {
    std::error_code error;
    Stamp stamp{std::filesystem::file_size(file, error), {}};
    if (!error) {
        stamp.time = std::filesystem::last_write_time(file, error);
    }
    // Two failed stamps compare equal, so a file that is still missing is unchanged.
    return error ? std::nullopt : std::optional(stamp);
}

// The bytes by their hash; a file that could not be read by why not.
std::uint64_t ContentSources::hashOf(const engine::FileBytes& bytes) {
    const std::hash<std::string_view> hash;
    return bytes ? hash(bytes.bytes)
                 : ~hash(bytes.reason) + static_cast<std::uint64_t>(bytes.fault);
}

namespace {

struct Kept {
    std::filesystem::path dir;
    std::uint64_t registry;
    ContentSources sources;
    LoadResult result;
};

constexpr std::size_t kKeptLoads = 4;

std::mutex keptMutex;
std::list<Kept> kept; // the latest first

} // namespace

std::optional<LoadResult> ContentCache::find(const std::filesystem::path& dir,
                                             const Registry& registry) {
    // Made absolute but not resolved: another spelling of the same folder, such as through a
    // symlink, is a separate entry.
    const auto at = std::filesystem::absolute(dir);
    const std::lock_guard lock(keptMutex);
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->registry != registry.serial() || it->dir != at) {
            continue;
        }
        // Reads the noted files again with the lock held, so other callers wait here.
        if (!it->sources.unchanged()) {
            kept.erase(it);
            return std::nullopt;
        }
        kept.splice(kept.begin(), kept, it);
        return kept.front().result;
    }
    return std::nullopt;
}

void ContentCache::keep(const std::filesystem::path& dir, const Registry& registry,
                        ContentSources sources, const LoadResult& result) {
    const std::lock_guard lock(keptMutex);
    kept.push_front(
        {std::filesystem::absolute(dir), registry.serial(), std::move(sources), result});
    // With four kept, a fifth load drops the one at the back, the least recently used.
    if (kept.size() > kKeptLoads) {
        kept.pop_back();
    }
}

} // namespace scenedata
