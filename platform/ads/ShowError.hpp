#pragma once

#include "platform/engine/EnumNames.hpp"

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

inline constexpr auto showErrorNames =
    engine::enumNames<ShowError>({{ShowError::NotInitialized, "NOT_INITIALIZED"},
                                  {ShowError::NotReady, "NOT_READY"},
                                  {ShowError::VideoPlayerError, "VIDEO_PLAYER_ERROR"},
                                  {ShowError::InvalidArgument, "INVALID_ARGUMENT"},
                                  {ShowError::NoConnection, "NO_CONNECTION"},
                                  {ShowError::AlreadyShowing, "ALREADY_SHOWING"},
                                  {ShowError::InternalError, "INTERNAL_ERROR"},
                                  {ShowError::Unknown, "UNKNOWN"}},
                                 "UNKNOWN");

/// The SDK's own name for the kind, in capitals ("NOT_READY"); "UNKNOWN" for a value outside
/// the enumeration.
constexpr std::string_view name(ShowError error) {
    return showErrorNames.name(error);
}

} // namespace ads
