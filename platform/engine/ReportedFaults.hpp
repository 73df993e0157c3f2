#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The configuration faults one component has logged, so that each is logged once for the
/// component's life rather than at every call that meets it (a click, a frame, a contact).
/// Nothing is allocated until the first fault: most components never report one, and every
/// component carries this record.
class ReportedFaults {
public:
    /// True the first time `fault` is given to this record, false every later time.
    bool firstTime(std::string_view fault);

private:
    std::unique_ptr<std::vector<std::string>> faults_;
};

} // namespace engine
