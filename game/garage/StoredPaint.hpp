#pragma once

#include "platform/engine/Colour.hpp"
#include "platform/engine/StoredSettings.hpp"

#include <optional>
#include <string_view>

namespace game {

/// The stored setting that holds the last accepted paint colour code, exactly as it was typed
/// (an HTML colour code, see engine::parseHtmlColour).
inline constexpr std::string_view secilenRenkKey = "SecilenRenk";

/// The colour of the stored paint code; nothing when no code is stored or it does not parse.
std::optional<engine::Colour> storedPaintColour(const engine::StoredSettings& settings);

} // namespace game
