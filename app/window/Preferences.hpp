#pragma once

#include "app/window/GlWindow.hpp"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class StoredSettings;
}

namespace app {

/// What the player sets in the window's Settings screen, and where the window was left: kept in
/// the stored settings beside the game's own keys ("volume.master", "window.width", ...), read
/// when the window opens and written when the player changes one or closes the window. The game
/// never reads them.
struct Preferences {
    /// Gains of the mix, each in 0..1: the whole mix, the music players, the effects and engines.
    float masterVolume = 1, musicVolume = 1, effectsVolume = 1;
    bool mute = false;
    bool fullscreen = false;
    /// Picture quality: the shadow pass and multisampling.
    bool shadows = true, multisampling = true;
    /// The window's place and size on the desktop when it was last closed.
    std::optional<WindowPlacement> placement;

    bool operator==(const Preferences&) const = default;

    /// The preferences in `settings`; a key missing gives its default, and a value that does not
    /// read as its kind (a volume outside 0..1, a size below 64 or above 16384) gives the default
    /// with one line in `problems` ("volume.music: '7' is not a volume in 0..1").
    static Preferences read(const engine::StoredSettings& settings,
                            std::vector<std::string>& problems);
    /// Writes every preference into `settings` (not to its file: the caller saves).
    void write(engine::StoredSettings& settings) const;
};

} // namespace app
