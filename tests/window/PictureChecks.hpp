#pragma once

#include "app/window/OffscreenView.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/render/Picture.hpp"
#include "platform/render/SceneDrawList.hpp"
#include "platform/render/ScreenLayout.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace window_test {

/// One picture-drawing window for the whole test program, opened at first use.
app::OffscreenView& view();

/// Where a world point shows on the picture, or nothing when it is behind the camera.
std::optional<render::ScreenRect> around(const engine::Engine& engine, engine::Vector3 world,
                                         float halfSide);

/// The fraction of the pixels inside `rect` for which `test` holds.
double share(const render::Picture& picture, const render::ScreenRect& rect,
             const std::function<bool(render::Rgba)>& test);

/// The mean colour inside `rect`.
render::Rgba mean(const render::Picture& picture, const render::ScreenRect& rect);

/// The rectangle of the UI object at `path` on the view's picture.
render::ScreenRect rectOf(const engine::Engine& engine, const char* path);

inline bool reddish(render::Rgba p) {
    return p.r > 120 && p.r > 2 * p.g && p.r > 2 * p.b;
}
inline bool fiery(render::Rgba p) {
    return p.r > 170 && p.g > 60 && p.g < 200 && p.b < 110 && p.r > p.g + 40;
}

} // namespace window_test
