#pragma once

#include "platform/engine/Colour.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Parses a colour in HTML notation.
///
/// Accepted:
/// - '#' followed by 3, 4, 6 or 8 hex digits (any case): rgb, rgba, rrggbb or rrggbbaa.
///   A single digit d stands for dd. Without alpha digits the alpha is full (1).
/// - A colour name, in any case, with its usual HTML value: aqua, black, blue, brown, cyan,
///   darkblue, fuchsia, gray, green (#008000), grey, lightblue, lime (#00ff00), magenta, maroon,
///   navy, olive, orange, purple, red, silver, teal, white, yellow.
///
/// Each channel is an 8-bit value divided by 255. Anything else, including surrounding
/// whitespace and the empty string, gives no colour.
std::optional<Colour> parseHtmlColour(std::string_view code);

/// The colour as "#RRGGBB", or "#RRGGBBAA" with alpha: uppercase hex, each channel rounded to
/// the nearest 8-bit value. Channels outside 0..1 are clamped; NaN counts as 0.
/// parseHtmlColour reads the result back to the same 8-bit channels.
std::string toHtmlColour(Colour colour, bool withAlpha);

} // namespace engine
