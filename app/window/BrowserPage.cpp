#include "app/window/BrowserPage.hpp"

#ifdef __EMSCRIPTEN__
#include <cstdio>
#include <emscripten.h>
#include <string>
#endif

namespace app {

#ifdef __EMSCRIPTEN__

namespace {

BrowserPage::Where where;
std::function<void()> close;

} // namespace

void BrowserPage::firstFrameShown() {
    EM_ASM({
        if (Module.carcrashFirstFrame) {
            Module.carcrashFirstFrame();
        }
    });
}

void BrowserPage::ended(int status) {
    EM_ASM(
        {
            if (Module.carcrashEnded) {
                Module.carcrashEnded($0);
            }
        },
        status);
}

void BrowserPage::answerWhere(Where answer) {
    where = std::move(answer);
}

void BrowserPage::onClose(std::function<void()> closeGame) {
    close = std::move(closeGame);
}

} // namespace app

// Called by the page's JavaScript.
extern "C" {

/// "x y width height" of NAME on screen in pixels of the drawable, or "" when it is not shown;
/// valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* carcrash_where(const char* name) {
    static std::string answer;
    answer.clear();
    if (app::where) {
        if (const auto rect = app::where(name)) {
            char text[96];
            std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f", static_cast<double>(rect->x),
                          static_cast<double>(rect->y), static_cast<double>(rect->width),
                          static_cast<double>(rect->height));
            answer = text;
        }
    }
    return answer.c_str();
}

/// Ends the game as Quit to desktop does (a recording is finished).
EMSCRIPTEN_KEEPALIVE void carcrash_close() {
    if (app::close) {
        app::close();
    }
}
}

namespace app {

#else

void BrowserPage::firstFrameShown() {}

void BrowserPage::ended(int /*status*/) {}

void BrowserPage::answerWhere(Where /*where*/) {}

void BrowserPage::onClose(std::function<void()> /*close*/) {}

#endif

} // namespace app
