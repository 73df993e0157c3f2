/*
 * Formats a diagnostic as one string, such as "a.yaml:3:7: bad key".
 */
#include "platform/scenedata/Diagnostic.hpp"

namespace scenedata {

std::string Diagnostic::text() const {
    if (line <= 0) {
        return file + ": " + message;
    }
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

} // namespace scenedata
