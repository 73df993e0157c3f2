#pragma once

#include "platform/engine/RegularFile.hpp"
#include "platform/scenedata/ContentLoader.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace scenedata {

/// Everything one content load read, as it found it: the bytes of each file (by a hash), the
/// *.yaml entries of each folder, and the size and time of the files read by others (audio
/// files). A later load of the folder can then tell whether any of it changed.
class ContentSources {
public:
    /// Reads a file as engine::readRegularFile does, within kContentFileLimit, and notes it.
    engine::FileBytes read(const std::filesystem::path& file);
    /// The *.yaml entries of a folder by their names without the extension, whatever their
    /// kind; none when the folder is absent. Nothing, after setting `error`, when it is there
    /// but cannot be listed. Notes the listing.
    std::optional<std::map<std::string, std::filesystem::path>>
    list(const std::filesystem::path& dir, std::error_code& error);
    /// Notes the size and modification time of a file that another reader reads.
    void note(const std::filesystem::path& file);

    /// Whether every file and folder noted is still as it was.
    bool unchanged() const;

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> stampOf(const std::filesystem::path& file);
    static std::uint64_t hashOf(const engine::FileBytes& bytes);

    std::vector<std::pair<std::filesystem::path, std::uint64_t>> files_;
    std::vector<std::pair<std::filesystem::path, std::vector<std::string>>> folders_;
    std::vector<std::pair<std::filesystem::path, std::optional<Stamp>>> stamps_;
};

/// The content loads of this process, kept with what they read (at most a few folders, the
/// latest kept): a folder read again with the same registry, none of whose sources changed,
/// gives back the same result without being parsed or checked again.
class ContentCache {
public:
    /// The kept result for `dir` read with `registry`, when its sources are unchanged.
    static std::optional<LoadResult> find(const std::filesystem::path& dir,
                                          const Registry& registry);
    static void keep(const std::filesystem::path& dir, const Registry& registry,
                     ContentSources sources, const LoadResult& result);
};

} // namespace scenedata
