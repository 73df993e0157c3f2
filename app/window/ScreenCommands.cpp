/*
 * Spells one frame's input on screen as command lines, the ad's skip first and then the widgets'
 * in their order, with quoted paths and slider values at four decimals, so 0.33333 becomes 0.3333.
 */
#include "app/window/ScreenCommands.hpp"

#include "app/console/Tokenizer.hpp"

#include <cstdio>

namespace app {

std::vector<std::string> screenCommands(const ViewInput& input) {
    std::vector<std::string> commands;
    if (input.closeAd) {
        commands.emplace_back("skip-ad");
    }
    for (const render::ScreenAction& a : input.actions) {
        if (a.kind == render::ScreenAction::Kind::Click) {
            commands.push_back("click " + quoteWord(a.path));
        } else {
            char value[32];
            std::snprintf(value, sizeof value, "%.4f", a.value);
            commands.push_back("slide " + quoteWord(a.path) + " " + value);
        }
    }
    return commands;
}

} // namespace app
