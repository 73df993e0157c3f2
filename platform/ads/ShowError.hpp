#pragma once

#include <string_view>

namespace ads {

/// Why the SDK could not show an ad unit.
enum class ShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError,
    Unknown
};

/// The SDK's own name for the kind, in capitals ("NOT_READY"); "UNKNOWN" for a value outside
/// the enumeration.
constexpr std::string_view name(ShowError error) {
    switch (error) {
    case ShowError::NotInitialized:
        return "NOT_INITIALIZED";
    case ShowError::NotReady:
        return "NOT_READY";
    case ShowError::VideoPlayerError:
        return "VIDEO_PLAYER_ERROR";
    case ShowError::InvalidArgument:
        return "INVALID_ARGUMENT";
    case ShowError::NoConnection:
        return "NO_CONNECTION";
    case ShowError::AlreadyShowing:
        return "ALREADY_SHOWING";
    case ShowError::InternalError:
        return "INTERNAL_ERROR";
    case ShowError::Unknown:
        return "UNKNOWN";
    }
    return "UNKNOWN";
}

} // namespace ads
