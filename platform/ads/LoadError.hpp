#pragma once

#include <string_view>

namespace ads {

/// Why the SDK could not load an ad unit.
enum class LoadError { InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout, Unknown };

/// The SDK's own name for the kind, in capitals ("NO_FILL"); "UNKNOWN" for a value outside the
/// enumeration.
constexpr std::string_view name(LoadError error) {
    switch (error) {
    case LoadError::InitializeFailed:
        return "INITIALIZE_FAILED";
    case LoadError::InternalError:
        return "INTERNAL_ERROR";
    case LoadError::InvalidArgument:
        return "INVALID_ARGUMENT";
    case LoadError::NoFill:
        return "NO_FILL";
    case LoadError::Timeout:
        return "TIMEOUT";
    case LoadError::Unknown:
        return "UNKNOWN";
    }
    return "UNKNOWN";
}

} // namespace ads
