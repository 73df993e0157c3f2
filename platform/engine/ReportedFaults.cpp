#include "platform/engine/ReportedFaults.hpp"

#include "platform/engine/Component.hpp"

#include <algorithm>

namespace engine {

bool ReportedFaults::firstTime(const Component& component, std::string_view fault) {
    // The faults of components that are gone go first, so that a new component at the same
    // place never inherits them.
    std::erase_if(entries_, [](const Entry& e) { return e.component.expired(); });
    const std::weak_ptr<const Component> self = component.weak_from_this();
    const bool known = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.component.owner_before(self) && !self.owner_before(e.component) &&
               e.fault == fault;
    });
    if (known) {
        return false;
    }
    if (!self.expired()) {
        entries_.push_back({self, std::string(fault)});
    }
    return true;
}

} // namespace engine
