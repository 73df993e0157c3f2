#pragma once

#include <string_view>

namespace ads {

/// Why the SDK could not initialise.
enum class InitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };

/// The SDK's own name for the kind, in capitals ("INVALID_ARGUMENT"); "UNKNOWN" for a value
/// outside the enumeration.
constexpr std::string_view name(InitializationError error) {
    switch (error) {
    case InitializationError::Unknown:
        return "UNKNOWN";
    case InitializationError::InternalError:
        return "INTERNAL_ERROR";
    case InitializationError::InvalidArgument:
        return "INVALID_ARGUMENT";
    case InitializationError::AdBlockerDetected:
        return "AD_BLOCKER_DETECTED";
    }
    return "UNKNOWN";
}

} // namespace ads
