#pragma once

#include "platform/render/ScreenLayout.hpp"

#include <functional>
#include <optional>
#include <string_view>

namespace app {

/// The web page that a browser build of the window runs in (web/shell.html and web/page.js).
/// Natively there is no page, and these do nothing.
class BrowserPage {
public:
    /// Where a thing on screen lies, in pixels of the drawable, by its name; none when it is
    /// not shown.
    using Where = std::function<std::optional<render::ScreenRect>(std::string_view name)>;

    /// The first frame is on screen: the page takes its loading screen away and notes the time.
    static void firstFrameShown();
    /// The game has ended with `status` (the window's exit status): the page shows it ended.
    static void ended(int status);
    /// The page's question "where is NAME" (carcrash_where) is answered by `where`, which must
    /// outlive the page's questions (the window loop's, for the page's life).
    static void answerWhere(Where where);
    /// The page ends the game as Quit to desktop does (carcrash_close): `close` is called.
    static void onClose(std::function<void()> close);
};

} // namespace app
