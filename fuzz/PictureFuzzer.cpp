// Any bytes as a picture file: a picture within the limits, or a fault; never a crash or an
// allocation past the limits. A small picture that reads encodes and reads back the same.
#include "platform/picturefile/PngFile.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace limits = picturefile::limits;
    std::string error;
    const auto image = picturefile::decode({data, size}, error);
    if (!image) {
        return 0;
    }
    if (image->width > int(limits::maxSide) || image->height > int(limits::maxSide) ||
        image->rgba.size() != std::size_t(image->width) * std::size_t(image->height) * 4 ||
        image->rgba.size() > limits::maxBytes) {
        std::abort();
    }
    if (image->rgba.size() > (1u << 20)) {
        return 0;
    }
    const auto encoded =
        picturefile::encode(image->width, image->height, image->rgba.data(), error);
    if (!encoded) {
        std::abort();
    }
    const auto again = picturefile::decode(
        {reinterpret_cast<const std::uint8_t*>(encoded->data()), encoded->size()}, error);
    if (!again || again->width != image->width || again->height != image->height ||
        again->rgba != image->rgba) {
        std::abort();
    }
    return 0;
}
