#pragma once

#include "platform/engine/EnumNames.hpp"

#include <string_view>

namespace ads {

/// How a shown ad ended: the player skipped it, watched it to the end, or the SDK cannot tell.
enum class ShowCompletionState { Skipped, Completed, Unknown };

inline constexpr auto showCompletionStateNames =
    engine::enumNames<ShowCompletionState>({{ShowCompletionState::Skipped, "SKIPPED"},
                                            {ShowCompletionState::Completed, "COMPLETED"},
                                            {ShowCompletionState::Unknown, "UNKNOWN"}},
                                           "UNKNOWN");

/// The SDK's own name for the state, in capitals ("COMPLETED"); "UNKNOWN" for a value outside
/// the enumeration.
constexpr std::string_view name(ShowCompletionState state) {
    return showCompletionStateNames.name(state);
}

} // namespace ads
