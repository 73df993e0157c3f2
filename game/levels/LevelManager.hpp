#pragma once

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Ref.hpp"
#include "platform/engine/Routine.hpp"

#include <string>
#include <string_view>

namespace game {

/// A button target that loads one fixed scene, named in its own configuration, asynchronously
/// behind a loading panel. Its `gidilecekLevel` is its own; it has nothing to do with the level
/// carousel's shared name of the same name.
class LevelManager : public engine::Component {
public:
    std::string_view typeName() const override { return "LevelManager"; }

    // Configured.
    /// Name of the scene to load.
    std::string gidilecekLevel;
    /// Loading panel, shown when loading starts. Optional: without one the scene loads all the
    /// same, as the level carousel's does.
    engine::Ref<engine::GameObject> yuklemePaneli;

    /// Starts loading the configured scene (a name not in the build is logged by the engine and
    /// loads nothing).
    void LevelGit();

private:
    /// The routine that loads `sceneName`; nothing runs until it is started.
    engine::Routine AsenkronSahneYukle(std::string sceneName);
};

} // namespace game
