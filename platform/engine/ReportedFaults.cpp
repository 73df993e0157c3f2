#include "platform/engine/ReportedFaults.hpp"

#include <algorithm>

namespace engine {

bool ReportedFaults::firstTime(std::string_view fault) {
    if (!faults_) {
        faults_ = std::make_unique<std::vector<std::string>>();
    } else if (std::ranges::find(*faults_, fault) != faults_->end()) {
        return false;
    }
    faults_->emplace_back(fault);
    return true;
}

} // namespace engine
