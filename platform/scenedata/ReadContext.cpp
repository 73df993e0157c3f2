#include "platform/scenedata/ReadContext.hpp"

#include <algorithm>

namespace scenedata {

void ReadContext::fault(const YAML::Node& at, std::string message) {
    fault(at.Mark(), std::move(message));
}

void ReadContext::fault(const YAML::Mark& at, std::string message) {
    const bool known = !at.is_null();
    faults_.push_back(
        {file_, known ? at.line + 1 : 0, known ? at.column + 1 : 0, std::move(message)});
}

std::vector<ReadContext::Entry> ReadContext::entries(const YAML::Node& map) {
    std::vector<Entry> out;
    for (const auto& item : map) {
        if (!item.first.IsScalar()) {
            fault(item.first, "a key must be a name");
            continue;
        }
        const std::string& key = item.first.Scalar();
        const bool seen =
            std::any_of(out.begin(), out.end(), [&key](const Entry& e) { return e.key == key; });
        if (seen) {
            fault(item.first, "'" + key + "' is given twice");
            continue;
        }
        out.push_back({key, item.first, item.second});
    }
    return out;
}

} // namespace scenedata
