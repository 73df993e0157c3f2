#pragma once

#include <string>

namespace testing_support {

/// Expects every line of `text` to be one JSON object, in UTF-8, whose first member is its
/// "kind" (a failure names each line that is not).
void expectJsonLines(const std::string& text);

} // namespace testing_support
