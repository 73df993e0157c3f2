#pragma once

#include <string_view>

namespace app {

/// The built-in scenario of `carcrash demo`: the whole road of one game, from the garage to a
/// run end with an ad break and back. Lines starting with "##" are narrated.
std::string_view demoScript();

} // namespace app
