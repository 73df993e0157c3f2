// Any bytes as an audio clip: a format within the clip limits, or a fault; never a crash, a leak
// or an allocation past the limits.
#include "platform/audiofile/AudioFile.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkWithinLimits(const audiofile::Format& format) {
    namespace limits = audiofile::limits;
    if ((format.channels != 1 && format.channels != 2) ||
        format.sampleRate < limits::minSampleRate || format.sampleRate > limits::maxSampleRate ||
        format.frames * std::uint64_t(format.channels) > limits::maxSamples) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const audiofile::Bytes bytes(data, size);
    if (const auto format = audiofile::readFormat(bytes); format.value) {
        checkWithinLimits(*format.value);
    }
    if (const auto samples = audiofile::decode(bytes); samples.value) {
        checkWithinLimits(samples.value->format);
        if (samples.value->data.size() !=
            samples.value->format.frames * std::uint64_t(samples.value->format.channels)) {
            std::abort();
        }
    }
    return 0;
}
