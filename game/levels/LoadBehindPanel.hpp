#pragma once

#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Routine.hpp"

#include <string>

namespace game {

/// The level loaders' routine: shows `panel` when it is live (a missing one is skipped), begins
/// the asynchronous load of `sceneName` and then checks the load once right away and once per
/// frame until it is done. A name that is not in the build gives no load (the engine logs it):
/// the routine ends at once, the panel stays shown and the current scene remains. When the new
/// scene replaces the current one, the owning component goes and the routine with it.
engine::Routine loadBehindPanel(engine::Engine& engine, engine::Ref<engine::GameObject> panel,
                                std::string sceneName);

} // namespace game
