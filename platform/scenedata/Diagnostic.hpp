#pragma once

#include <string>

namespace scenedata {

/// One fault found in a content file: where it is and what is wrong. Lines and columns count
/// from 1; a fault of a whole file (missing, unreadable) has line 0.
struct Diagnostic {
    std::string file;
    int line = 0;
    int column = 0;
    std::string message;

    /// "file:line:column: message", or "file: message" for a fault of the whole file.
    std::string text() const;
    bool operator==(const Diagnostic&) const = default;
};

} // namespace scenedata
