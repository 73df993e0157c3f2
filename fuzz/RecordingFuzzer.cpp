// Reads any bytes as a session recording. A recording that reads is written out again and must
// read back the same: what the recorder writes, the reader takes.
#include "app/replay/Recording.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto recording = app::parseRecording(text, "fuzz.rec", error);
    if (!recording) {
        if (error.rfind("fuzz.rec:", 0) != 0) {
            std::abort(); // every fault names the file and line
        }
        return 0;
    }
    std::string again = app::headerText(recording->facts);
    for (const app::RecordedInput& input : recording->inputs) {
        again += app::inputText(input);
    }
    again += app::endText(recording->endFrame, recording->endHash);
    const auto reread = app::parseRecording(again, "again.rec", error);
    if (!reread || reread->inputs.size() != recording->inputs.size() ||
        reread->facts.settings != recording->facts.settings ||
        reread->facts.content != recording->facts.content) {
        std::abort();
    }
    return 0;
}
