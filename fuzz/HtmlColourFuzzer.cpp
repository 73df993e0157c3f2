// Any text given to the HTML colour parser gives a colour or nothing; a colour it gives is
// written back as a code that reads as the same 8-bit channels.
#include "platform/engine/HtmlColour.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto colour = engine::parseHtmlColour(text);
    if (!colour) {
        return 0;
    }
    const std::string code = engine::toHtmlColour(*colour, true);
    const auto again = engine::parseHtmlColour(code);
    if (!again || engine::toHtmlColour(*again, true) != code) {
        std::abort();
    }
    return 0;
}
