#pragma once

#include "platform/engine/EnumNames.hpp"

#include <string_view>

namespace ads {

/// Why the SDK could not initialise.
enum class InitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };

inline constexpr auto initializationErrorNames = engine::enumNames<InitializationError>(
    {{InitializationError::Unknown, "UNKNOWN"},
     {InitializationError::InternalError, "INTERNAL_ERROR"},
     {InitializationError::InvalidArgument, "INVALID_ARGUMENT"},
     {InitializationError::AdBlockerDetected, "AD_BLOCKER_DETECTED"}},
    "UNKNOWN");

/// The SDK's own name for the kind, in capitals ("INVALID_ARGUMENT"); "UNKNOWN" for a value
/// outside the enumeration.
constexpr std::string_view name(InitializationError error) {
    return initializationErrorNames.name(error);
}

} // namespace ads
