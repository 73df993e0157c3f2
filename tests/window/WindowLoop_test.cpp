#include "PictureChecks.hpp"
#include "app/AppSession.hpp"
#include "app/window/WindowLoop.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// A script's `restart` starts a new engine, and the window goes on showing its frames: the
// title, set as each frame is drawn, names the garage of the new game, not the level before.
TEST(WindowLoop, AWatchedScriptIsShownOnAfterARestart) {
    AppSession s;
    const char* content = std::getenv("CARCRASH_CONTENT");
    app::WindowLoop loop(window_test::view().window(), *s.session, *s.interpreter,
                         content != nullptr ? content : "content");
    std::istringstream script("click Canvas/Play\nwait-scene Sehir\nrestart\nwait 2f\n");
    EXPECT_EQ(loop.watchScript(script, "restart.scn"), 0) << s.err.str();
    EXPECT_STREQ(SDL_GetWindowTitle(window_test::view().window().sdl()), "carcrash: menu");
}

} // namespace
