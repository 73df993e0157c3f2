#pragma once

#include <string_view>

namespace ads {

/// How a shown ad ended: the player skipped it, watched it to the end, or the SDK cannot tell.
enum class ShowCompletionState { Skipped, Completed, Unknown };

/// The SDK's own name for the state, in capitals ("COMPLETED"); "UNKNOWN" for a value outside
/// the enumeration.
constexpr std::string_view name(ShowCompletionState state) {
    switch (state) {
    case ShowCompletionState::Skipped:
        return "SKIPPED";
    case ShowCompletionState::Completed:
        return "COMPLETED";
    case ShowCompletionState::Unknown:
        return "UNKNOWN";
    }
    return "UNKNOWN";
}

} // namespace ads
