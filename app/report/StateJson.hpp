#pragma once

#include "app/report/Json.hpp"
#include "app/session/GameState.hpp"

namespace app {

/// The state as one JSON object of kind "state".
JsonObject stateJson(const GameState& state);

} // namespace app
