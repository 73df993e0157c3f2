#pragma once

#include <string_view>

namespace game {

/// The tag the car templates give the player's car: the one on display in the garage and the
/// one the level's car spawner places. No other object carries it.
inline constexpr std::string_view playerTag = "Player";

} // namespace game
