// Any bytes in the settings file load as a store or are kept aside as corrupt; a store that
// loads saves and loads again without a fault.
#include "ScratchFolder.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/StoredSettings.hpp"
#include "support/LogCapture.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::filesystem::path& folder() {
    return fuzzing::scratchFolder("carcrash-fuzz-settings");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = folder() / "settings.txt";
    for (const auto& entry : std::filesystem::directory_iterator(folder())) {
        std::filesystem::remove_all(entry.path());
    }
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::Log log;
    testing_support::LogCapture capture(log);
    engine::StoredSettings settings(file, log);
    if (!capture.entries().empty()) {
        return 0; // kept aside as corrupt
    }
    settings.setString("fuzz", std::string(reinterpret_cast<const char*>(data), size));
    if (!settings.save()) {
        std::abort();
    }
    engine::StoredSettings again(file, log);
    if (!capture.entries().empty() ||
        again.getString("fuzz") != std::string(reinterpret_cast<const char*>(data), size)) {
        std::abort();
    }
    return 0;
}
