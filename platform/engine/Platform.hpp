#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// The platform the game runs on. Android is the default; the authoring editor counts as
/// neither Android nor iOS.
enum class RuntimePlatform { Android, IPhonePlayer, Editor };

std::string_view platformName(RuntimePlatform platform);
/// "android", "ios" or "editor", case-insensitive.
std::optional<RuntimePlatform> parsePlatform(std::string_view name);

} // namespace engine
