#pragma once

#include "platform/engine/EnumNames.hpp"

#include <string_view>

namespace ads {

/// Why the SDK could not load an ad unit.
enum class LoadError { InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout, Unknown };

inline constexpr auto loadErrorNames =
    engine::enumNames<LoadError>({{LoadError::InitializeFailed, "INITIALIZE_FAILED"},
                                  {LoadError::InternalError, "INTERNAL_ERROR"},
                                  {LoadError::InvalidArgument, "INVALID_ARGUMENT"},
                                  {LoadError::NoFill, "NO_FILL"},
                                  {LoadError::Timeout, "TIMEOUT"},
                                  {LoadError::Unknown, "UNKNOWN"}},
                                 "UNKNOWN");

/// The SDK's own name for the kind, in capitals ("NO_FILL"); "UNKNOWN" for a value outside the
/// enumeration.
constexpr std::string_view name(LoadError error) {
    return loadErrorNames.name(error);
}

} // namespace ads
