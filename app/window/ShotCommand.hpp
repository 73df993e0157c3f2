#pragma once

#include "app/console/CommandInterpreter.hpp"
#include "app/window/OffscreenView.hpp"

#include <filesystem>

namespace app {

/// The `shot NAME` command: draws what the player sees now, off screen, and writes it to
/// `<folder>/NAME.png`. NAME is letters, digits, '-', '_' and '.' (not first), so it only ever
/// names a file in the folder. The file is replaced whole (written beside it, then renamed),
/// never written through a symlink or into a device or FIFO at its name; running out of memory
/// while drawing or encoding is an error that says so.
class ShotCommand {
public:
    ShotCommand(OffscreenView& view, std::filesystem::path folder)
        : view_(view), folder_(std::move(folder)) {}
    /// Makes this the interpreter's camera for `shot`; this must outlive the interpreter's use.
    /// A picture that cannot be drawn is a warning on the interpreter's printer, once.
    void install(CommandInterpreter& interpreter, GameSession& session);

private:
    CommandResult shot(const std::string& name, const engine::Engine& engine);

    OffscreenView& view_;
    std::filesystem::path folder_;
};

} // namespace app
