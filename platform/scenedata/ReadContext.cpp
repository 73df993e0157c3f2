/*
 * Files faults under the reader's file name and flattens a map node into a list of uniquely named
 * entries.
 */
#include "platform/scenedata/ReadContext.hpp"

#include <algorithm>

namespace scenedata {

void ReadContext::fault(Mark at, std::string message) {
    // A mark without a line has no column either, so both are 0.
    faults_.push_back({file_, at.line, at.line > 0 ? at.column : 0, std::move(message)});
}

std::vector<ReadContext::Entry> ReadContext::entries(const Node& map) {
    std::vector<Entry> out;
    out.reserve(map.size());
    for (const auto& [key, value] : map.pairs()) {
        if (!key.isScalar()) {
            fault(key, "a key must be a name");
            continue;
        }
        const std::string_view name = key.scalar();
        // The first of two equal keys wins; later ones are only reported.
        const bool seen =
            std::any_of(out.begin(), out.end(), [name](const Entry& e) { return e.key == name; });
        if (seen) {
            fault(key, std::string("'").append(name) + "' is given twice");
            continue;
        }
        out.push_back({std::string(name), key, value});
    }
    return out;
}

} // namespace scenedata
