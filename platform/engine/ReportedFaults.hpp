#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

/// The configuration faults the engine's components have logged, so that a component logs
/// each of its faults once for its life rather than at every call that meets it (a click, a
/// frame, a contact). Owned by the Engine rather than by each component: faults are rare, and
/// components are many and small.
class ReportedFaults {
public:
    /// True the first time `component` gives `fault`; false every later time, for as long as
    /// the component lives. A component that is not owned by a shared pointer is never
    /// recognised again, so each of its calls counts as a first time.
    bool firstTime(const Component& component, std::string_view fault);

private:
    struct Entry {
        std::weak_ptr<const Component> component; // weak: it does not keep the component
        std::string fault;
    };
    std::vector<Entry> entries_;
};

} // namespace engine
