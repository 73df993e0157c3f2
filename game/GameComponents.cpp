#include "game/GameComponents.hpp"

#include "platform/scenedata/Registry.hpp"

namespace game {

void registerGameComponents(scenedata::Registry& /*registry*/) {}

void resetSharedStatics() {}

} // namespace game
